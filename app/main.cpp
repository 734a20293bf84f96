// pigmo: the coloring game. Parses the command line, sets up the platform and runs the frame loop,
// in a window where a display exists, headless otherwise.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    Pigmo::App::CommandLine cmd;
    std::string error;
    if (!Pigmo::App::ParseCommandLine(argc, argv, cmd, error)) {
        std::fprintf(stderr, "pigmo: %s\n%s", error.c_str(), Pigmo::App::Usage().c_str());
        return 2;
    }
    if (cmd.help) {
        std::fputs(Pigmo::App::Usage().c_str(), stdout);
        return 0;
    }
    try {
        return Pigmo::App::RunGame(cmd);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pigmo: %s\n", e.what());
        return 1;
    }
}
