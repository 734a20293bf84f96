/*
 * Reduces each line art pixel to a gray level over white and then to one of four values, and packs
 * the result into an asset. MakeFillMap relies on LineArtToFillValues to reject unusable images
 * before anything is compressed.
 */
#include "coloring/maker/FillMapMaker.h"

#include <stdexcept>

#include "coloring/fillmap/RLECompression.h"

namespace Pigmo::Minigames::Coloring {

std::vector<uint8_t> LineArtToFillValues(const Engine::Image& art) {
    const int c = art.channels;
    if (art.empty() || (c != 1 && c != 3 && c != 4))
        throw std::invalid_argument("fill-map maker: line art must be a non-empty 1, 3 or 4 channel image");
    // Widened to 64 bits so that the product can't overflow int before the comparison.
    if (int64_t(art.width) * art.height > TextureRLEAsset::MaxPixels)
        throw std::invalid_argument("fill-map maker: line art is larger than a fill map may be");
    std::vector<uint8_t> values(size_t(art.width) * size_t(art.height));
    for (int y = 0; y < art.height; ++y) {
        const uint8_t* row = art.row(art.height - 1 - y);
        uint8_t* out = values.data() + size_t(y) * size_t(art.width);
        for (int x = 0; x < art.width; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(c);
            // The weights add up to 1000, so white stays 255; the 500 rounds to nearest.
            int gray = c == 1 ? p[0] : (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000;
            if (c == 4) gray = (gray * p[3] + 255 * (255 - p[3]) + 127) / 255;  // over white paper
            // Rounds to the nearest of four levels: gray 0..42 gives 0, 43..127 gives 1, 128..212
            // gives 2 and 213..255 gives 3.
            out[x] = uint8_t((gray * 3 + 127) / 255);
        }
    }
    return values;
}

TextureRLEAsset MakeFillMap(const Engine::Image& lineArt, std::string name) {
    std::vector<uint8_t> values = LineArtToFillValues(lineArt);
    Tavo::Game::Coloring::Core::RLECompression::RLELine64Writer writer;
    Tavo::Game::Coloring::Core::RLECompression::RLECompressor compressor(writer);
    compressor.LoadBytes(values);
    TextureRLEAsset asset(std::move(name));
    // The 2 is the bits per value, enough for 0..3.
    asset.Initialize(lineArt.width, lineArt.height, 2, compressor.Compress());
    return asset;
}

}  // namespace Pigmo::Minigames::Coloring
