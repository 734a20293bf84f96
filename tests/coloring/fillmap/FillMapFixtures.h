#pragma once
// Small fill maps written as text, rows listed top-down as they look: '.' ink (0), '1' and '2'
// edge values, '#' paper (3). Storage is bottom-up, so the last string is row y = 0.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coloring/fillmap/RLECompression.h"
#include "coloring/fillmap/TextureRLEAsset.h"

namespace FillMapFixtures {

struct TextMap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;
};

inline TextMap FromRows(const std::vector<std::string>& rows) {
    TextMap map;
    map.height = int(rows.size());
    map.width = int(rows.front().size());
    map.values.resize(size_t(map.width) * map.height);
    for (int i = 0; i < map.height; ++i) {
        int y = map.height - 1 - i;
        for (int x = 0; x < map.width; ++x) {
            char c = rows[i][x];
            map.values[size_t(y) * map.width + x] = uint8_t(c == '#' ? 3 : c == '.' ? 0 : c - '0');
        }
    }
    return map;
}

inline std::vector<uint8_t> EncodeRLE64(const std::vector<uint8_t>& values) {
    Tavo::Game::Coloring::Core::RLECompression::RLELine64Writer writer;
    Tavo::Game::Coloring::Core::RLECompression::RLECompressor compressor(writer);
    compressor.LoadBytes(values);
    return compressor.Compress();
}

// A fill-map image's alpha bytes, bottom row first; fails the test unless it is an Alpha8 texture.
inline std::vector<uint8_t> AlphaBytes(const Engine::TexturePtr& texture) {
    if (!texture || texture->format() != Engine::TextureFormat::Alpha8) {
        ADD_FAILURE() << "not an Alpha8 texture";
        return {};
    }
    return std::vector<uint8_t>(texture->data(), texture->data() + texture->byteSize());
}

inline Pigmo::Minigames::Coloring::TextureRLEAsset MakeAsset(const TextMap& map, const char* name = "Test") {
    Pigmo::Minigames::Coloring::TextureRLEAsset asset(name);
    asset.Initialize(map.width, map.height, 2, EncodeRLE64(map.values));
    return asset;
}

}  // namespace FillMapFixtures
