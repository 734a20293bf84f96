#pragma once
// The picture's regions at canvas resolution: one id byte per canvas pixel (the color map's
// nearest texel) and the bounding box of each id, so that a stamp clipped to a region visits
// only that region's rectangle. Built once per level. It is an Alpha8 texture, so a material can
// carry it to the mask kernel as "_RegionMap".
//
// MaskValue reads the region under a touch. A bilinear read of the color map between two regions
// blends their ids into a value that may name a third region; the blend is kept only when it is
// one of the four texels it mixes (always so inside a region), otherwise the nearest texel wins.

#include <array>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Pigmo::Minigames::Coloring {

class RegionMap;
using RegionMapPtr = std::shared_ptr<RegionMap>;

class RegionMap : public Engine::Texture {
public:
    RegionMap(int width, int height);

    // Nearest sample of an Alpha8 color map over a canvas of width x height.
    static RegionMapPtr FromColorMap(const Engine::Texture& colorMap, int width, int height);

    // The box of an id's pixels; empty when no pixel has it.
    const Engine::RectInt& Box(uint8_t id) const { return _boxes[id]; }
    uint8_t IdAt(int x, int y) const { return row(y)[x]; }
    // Recomputes the boxes after the ids were written directly.
    void UpdateBoxes();

    // The region id under uv (0..1 across the picture) of an Alpha8 color map; see above.
    static int MaskValue(const Engine::Texture& colorMap, Engine::Vector2 uv);

private:
    std::array<Engine::RectInt, 256> _boxes{};
};

}  // namespace Pigmo::Minigames::Coloring
