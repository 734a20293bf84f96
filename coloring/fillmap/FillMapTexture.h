#pragma once
// A single-channel 8-bit image built from a fill map (no mipmaps, point sampled), rows
// bottom-up like the fill map itself. The caller owns it.

#include <cstdint>
#include <string>
#include <vector>

namespace Pigmo::Minigames::Coloring {

struct FillMapTexture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // width * height, row 0 at the bottom

    uint8_t At(int x, int y) const { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace Pigmo::Minigames::Coloring
