#pragma once
// Halving boxes for the BSP tree. bounds0 is the half on the positive side of the split axis.

#include "engine/math/Geometry.h"

namespace Tavo::Splines::Core::Frustum {

struct BoundsSplitExtension {
    static void Split(const Engine::Bounds& bounds, Engine::Vector3 offset, Engine::Vector3 scale,
                      Engine::Bounds& bounds0, Engine::Bounds& bounds1) {
        Engine::Vector3 size = Engine::Vector3::Scale(bounds.size(), scale);
        bounds0 = Engine::Bounds(bounds.center + offset, size);
        bounds1 = Engine::Bounds(bounds.center - offset, size);
    }
    static void SplitX(const Engine::Bounds& b, Engine::Bounds& b0, Engine::Bounds& b1) {
        Split(b, {b.size().x * 0.25f, 0, 0}, {0.5f, 1, 1}, b0, b1);
    }
    static void SplitY(const Engine::Bounds& b, Engine::Bounds& b0, Engine::Bounds& b1) {
        Split(b, {0, b.size().y * 0.25f, 0}, {1, 0.5f, 1}, b0, b1);
    }
    static void SplitZ(const Engine::Bounds& b, Engine::Bounds& b0, Engine::Bounds& b1) {
        Split(b, {0, 0, b.size().z * 0.25f}, {1, 1, 0.5f}, b0, b1);
    }
    // The longest axis; on equal sizes the later axis wins (a cube splits along z).
    static void LongAxisSplit(const Engine::Bounds& b, Engine::Bounds& b0, Engine::Bounds& b1) {
        Engine::Vector3 s = b.size();
        if (s.x > s.y && s.x > s.z)
            SplitX(b, b0, b1);
        else if (s.y > s.z)
            SplitY(b, b0, b1);
        else
            SplitZ(b, b0, b1);
    }
};

}  // namespace Tavo::Splines::Core::Frustum
