// Makes the collectible animals' backgrounds: every source <content>/rewards/src/*.json becomes
// <content>/rewards/backgrounds/<Name>.png (the puzzle's picture) and <Name>_small.png (the
// reward button's).
//   rewardsmaker <content dir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "rewards/maker/BackgroundMaker.h"

// Reads each JSON source once and renders it twice, at the large and the small size, writing both
// PNGs before going on to the next source. A wrong argument count returns 2 before any folder is
// touched. The first exception ends the whole run with 1, so pictures already written stay on disk
// and later sources are not reached.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rewardsmaker <content dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace Pigmo::Rewards::Maker;
    try {
        fs::path content = argv[1];
        fs::path src = content / "rewards" / "src", out = content / "rewards" / "backgrounds";
        fs::create_directories(out);
        std::vector<fs::path> sources;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".json") sources.push_back(e.path());
        // Directory iteration has no specified order; sorting keeps the processing and the printed
        // list the same from run to run.
        std::sort(sources.begin(), sources.end());
        for (const auto& path : sources) {
            auto source = nlohmann::json::parse(Engine::Files::ReadAllText(path));
            // A "name" in the JSON wins over the file's stem, so Fox.json without one is called
            // "Fox". Two sources that share a name write to the same paths, and the later in
            // sorted order stays.
            std::string name = source.value("name", path.stem().string());
            Engine::Files::WriteAllBytes(out / BackgroundFile(name),
                                         Engine::ImageCodec::EncodePng(
                                             MakeBackground(source, kBackgroundWidth, kBackgroundHeight), 9));
            Engine::Files::WriteAllBytes(
                out / SmallBackgroundFile(name),
                Engine::ImageCodec::EncodePng(
                    MakeBackground(source, kSmallBackgroundSize, kSmallBackgroundSize), 9));
            std::printf("%s: %dx%d and %dx%d\n", name.c_str(), kBackgroundWidth, kBackgroundHeight,
                        kSmallBackgroundSize, kSmallBackgroundSize);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rewardsmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
