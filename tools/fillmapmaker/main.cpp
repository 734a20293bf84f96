// Turns line art (a PNG of dark lines on light paper) into a fill-map asset with 2-bit values.
//   fillmapmaker <lineart.png> <out.json>
// The asset is named after the output file's stem. The region count is logged as the game
// logs it, and the asset is decoded again to check that it round-trips.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "coloring/maker/FillMapMaker.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"

int main(int argc, char** argv) {
    using namespace Pigmo::Minigames::Coloring;
    if (argc != 3) {
        std::fprintf(stderr, "usage: fillmapmaker <lineart.png> <out.json>\n");
        return 2;
    }
    try {
        Engine::Image art = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(argv[1]));
        std::filesystem::path out = argv[2];
        TextureRLEAsset asset = MakeFillMap(art, out.stem().string());
        if (asset.Decompress() != LineArtToFillValues(art)) {
            std::fprintf(stderr, "fillmapmaker: %s does not round-trip\n", argv[1]);
            return 1;
        }
        asset.CreateTextureFills();
        asset.Save(out);
        std::printf("%s: %dx%d, %zu bytes of runs\n", out.string().c_str(), asset.Width(), asset.Height(),
                    asset.Data().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fillmapmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
