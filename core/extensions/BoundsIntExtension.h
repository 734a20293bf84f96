#pragma once
// Growing an integer box to take in a point, axis by axis.

#include <algorithm>

#include "engine/math/BoundsInt.h"

namespace Tavo::Core {

class BoundsIntExtension {
public:
    static constexpr Engine::BoundsInt Expand(Engine::BoundsInt box, Engine::Vector3Int p) {
        Engine::Vector3Int mn = box.min(), mx = box.max();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        box.SetMinMax(mn, mx);
        return box;
    }
};

}  // namespace Tavo::Core
