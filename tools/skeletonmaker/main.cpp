// Makes the demo characters: every vector source <src>/*.json becomes <out>/<Name>.json (the
// skeleton), <out>/<Name>_atlas.json and <out>/<Name>_page.png.
//   skeletonmaker <content dir>       (sources in skeletons/src, output in skeletons)

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "rewards/maker/CharacterMaker.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skeletonmaker <content dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace Pigmo::Rewards::Maker;
    try {
        fs::path content = argv[1];
        fs::path src = content / "skeletons" / "src", out = content / "skeletons";
        std::vector<fs::path> sources;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".json") sources.push_back(e.path());
        std::sort(sources.begin(), sources.end());
        for (const auto& path : sources) {
            MadeCharacter c =
                MakeCharacter(nlohmann::json::parse(Engine::Files::ReadAllText(path)), "skeletons");
            Engine::Files::WriteAllText(out / SkeletonFile(c.name), c.skeleton.dump(1) + "\n");
            Engine::Files::WriteAllText(out / AtlasFile(c.name), c.atlas.dump(1) + "\n");
            Engine::Files::WriteAllBytes(out / PageFile(c.name), Engine::ImageCodec::EncodePng(c.page, 9));
            std::printf("%s: page %dx%d\n", c.name.c_str(), c.page.width, c.page.height);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skeletonmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
