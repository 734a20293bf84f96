// The fill-map asset loader: a document as the asset system reads it ('{' first), or, so the
// fuzzer reaches the decoder without Base64 in the way, a binary header (width and height as
// little-endian 16-bit numbers, bpp as a byte) before a raw RLE64 stream. A map that loads is
// decoded by the level-load path and, when small, by the straightforward path too: the two must
// give the same outline and color map.

#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "coloring/fillmap/TextureRLEAsset.h"
#include "fuzz/FuzzSupport.h"

using Pigmo::Minigames::Coloring::FillMapError;
using Pigmo::Minigames::Coloring::TextureRLEAsset;

namespace {

bool SameAlpha(const Engine::Texture& a, const Engine::Texture& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), size_t(a.width()) * size_t(a.height())) == 0;
}

void Exercise(const TextureRLEAsset& asset) {
    std::pair<Engine::TexturePtr, Engine::TexturePtr> fast;
    try {
        fast = asset.CreateColoringTextures();
    } catch (const FillMapError&) {
        // A bad stream must fail every road the same way.
        try {
            (void)asset.Decompress();
        } catch (const FillMapError&) {
            return;
        }
        std::abort();
    }
    if (int64_t(asset.Width()) * asset.Height() > (int64_t(1) << 18)) return;
    auto [outline, colorMap, alpha] = asset.CreateColoringTexturesWithAlpha({1, 2});
    if (!SameAlpha(*fast.first, *outline) || !SameAlpha(*fast.second, *colorMap)) std::abort();
    if (!SameAlpha(*asset.CreateTexture(), *outline) || !SameAlpha(*asset.CreateTextureFills(), *colorMap))
        std::abort();
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::Setup();
    if (size > 0 && data[0] == '{') {
        auto json = nlohmann::json::parse(data, data + size, nullptr, false);
        if (json.is_discarded()) return 0;
        TextureRLEAsset asset;
        try {
            asset = TextureRLEAsset::FromJson(json, "fuzz");
        } catch (const FillMapError&) {
            return 0;
        }
        Exercise(asset);
        return 0;
    }
    if (size < 5) return 0;
    TextureRLEAsset asset("fuzz");
    int width = data[0] | (data[1] << 8), height = data[2] | (data[3] << 8), bpp = data[4];
    asset.Initialize(width, height, bpp, std::vector<uint8_t>(data + 5, data + size));
    Exercise(asset);
    return 0;
}
