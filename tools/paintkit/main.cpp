// Makes the paint tools' pictures and swatch lists from their source.
//   paintkit <content/coloring/tools/src/PaintKit.json> <content/coloring/tools>
// The folder's name under content/ is what the written lists refer to.

#include <cstdio>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "coloring/maker/PaintKit.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: paintkit <source.json> <out folder>\n");
        return 2;
    }
    try {
        namespace fs = std::filesystem;
        const fs::path out = argv[2];
        // The address of the folder under content/: the part after the last "content" segment.
        fs::path address;
        bool under = false;
        for (const auto& part : fs::weakly_canonical(out)) {
            if (part == "content") {
                address.clear();
                under = true;
            } else if (under) {
                address /= part;
            }
        }
        if (!under || address.empty())
            throw std::invalid_argument("the out folder is not under a content/ folder");
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(argv[1]));
        auto kit = Pigmo::Minigames::Coloring::PaintKit::Make(source, address.generic_string());
        fs::create_directories(out);
        for (const auto& made : kit.images)
            Engine::Files::WriteAllBytes(out / (made.name + ".png"),
                                         Engine::ImageCodec::EncodePng(made.image, 9));
        for (const auto& [file, asset] : kit.assets)
            Engine::Files::WriteAllText(out / file, asset.dump(1) + "\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paintkit: %s\n", e.what());
        return 1;
    }
    return 0;
}
