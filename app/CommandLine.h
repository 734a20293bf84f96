#pragma once
// The game's command line.

#include <optional>
#include <string>

namespace Pigmo::App {

struct CommandLine {
    bool help = false;
    bool headless = false;           // forced; also chosen when no display exists
    std::optional<int> frames;       // stop after this many frames
    std::string dataDir;             // overrides the persistent data folder
    std::string contentDir;          // overrides where the game's content is found
    std::string screenshotDir;       // headless: where screenshots go
    std::string scene;               // first scene address (default: the boot scene)
    bool sceneGiven = false;         // --scene was given, even with an empty address
    std::string inputScript;         // scripted taps, drags and typing fed as the frames pass
    int width = 1280, height = 720;  // the window's size (and the headless screen's)
    std::string autoplay;            // an autoplay script to play instead of the first visit
};

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string Usage();

}  // namespace Pigmo::App
