// Renders a line-art source (content/coloring/lineart/*.json) to a gray PNG.
//   lineart <source.json> <out.png> [size, default 2048]

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

#include "coloring/maker/LineArt.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"

// Reads and parses the source, has RenderLineArt draw it at the requested size, then encodes the
// image and writes it out. A wrong argument count returns 2 before any file is touched; an
// exception from a later step prints its message and returns 1.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: lineart <source.json> <out.png> [size]\n");
        return 2;
    }
    try {
        int size = argc == 4 ? std::atoi(argv[3]) : 2048;
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(argv[1]));
        Engine::Image image = Pigmo::Minigames::Coloring::RenderLineArt(source, size);
        Engine::Files::WriteAllBytes(argv[2], Engine::ImageCodec::EncodePng(image, 9));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lineart: %s\n", e.what());
        return 1;
    }
    return 0;
}
