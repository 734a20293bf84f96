// Makes the demo characters: every vector source <src>/*.json becomes <out>/<Name>.json (the
// skeleton), <out>/<Name>_atlas.json and <out>/<Name>_page.png. The collectible animals come from
// skeletons/src into skeletons; the mesh characters of animated coloring from
// animated/characters/src into animated/characters.
//   skeletonmaker <content dir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"
#include "animated/maker/MeshCharacterMaker.h"
#include "engine/platform/Files.h"
#include "rewards/maker/CharacterMaker.h"

// Runs two passes, first over the skeleton sources and then over the mesh character sources, and
// sends both through the same listing and writing lambdas. Each pass parses a source, has its
// maker build the character in memory, then writes three files. An exception in either pass ends
// the run with 1, so a failure in the first pass means the second never starts.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skeletonmaker <content dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace Pigmo::Rewards::Maker;
    try {
        fs::path content = argv[1];
        // Lists one folder without descending into subfolders, and throws if the folder is
        // missing. The sort gives a repeatable order.
        auto sourcesIn = [](const fs::path& src) {
            std::vector<fs::path> sources;
            for (const auto& e : fs::directory_iterator(src))
                if (e.path().extension() == ".json") sources.push_back(e.path());
            std::sort(sources.begin(), sources.end());
            return sources;
        };
        // The generic parameters let one lambda serve the results of both makers; the skeleton and
        // atlas only need a dump method that yields text.
        auto write = [](const fs::path& out, const std::string& name, const auto& skeleton, const auto& atlas,
                        const Engine::Image& page) {
            Engine::Files::WriteAllText(out / SkeletonFile(name), skeleton.dump(1) + "\n");
            Engine::Files::WriteAllText(out / AtlasFile(name), atlas.dump(1) + "\n");
            Engine::Files::WriteAllBytes(out / PageFile(name), Engine::ImageCodec::EncodePng(page, 9));
            std::printf("%s: page %dx%d\n", name.c_str(), page.width, page.height);
        };
        // No folder is created here: sources are read from the src folder inside the output
        // folder, so a successful listing means the output folder exists. Results land one level
        // above src and are never picked up as sources.
        fs::path out = content / "skeletons";
        for (const auto& path : sourcesIn(out / "src")) {
            MadeCharacter c =
                MakeCharacter(nlohmann::json::parse(Engine::Files::ReadAllText(path)), "skeletons");
            write(out, c.name, c.skeleton, c.atlas, c.page);
        }
        namespace Mesh = Pigmo::Minigames::AnimatedColoring::Maker;
        fs::path meshes = content / "animated" / "characters";
        for (const auto& path : sourcesIn(meshes / "src")) {
            // The second argument names the same folder as meshes, relative to the content dir.
            Mesh::MadeMeshCharacter c = Mesh::MakeMeshCharacter(
                nlohmann::json::parse(Engine::Files::ReadAllText(path)), "animated/characters");
            write(meshes, c.name, c.skeleton, c.atlas, c.page);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skeletonmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
