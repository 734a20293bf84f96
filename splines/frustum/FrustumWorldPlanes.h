#pragma once
// The six world-space planes of a view frustum (normals pointing inwards) and the plane-box test:
// a box is hidden only when it lies entirely on the outer side of one plane; a box crossing a
// plane counts as visible. Planes come from a world-to-clip matrix, i.e. a camera's projection
// times its world-to-camera matrix.

#include <array>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace Tavo::Splines::Core::Frustum {

struct FrustumWorldPlanes {
    std::array<Engine::Plane, 6> planes{};

    bool IsVisible(const Engine::Bounds& bounds) const;
};

struct FrustumPlanesExtension {
    // Left, right, bottom, top, near, far, from the camera's current view frustum.
    static void FromCamera(FrustumWorldPlanes& frustumPlanes, const Engine::Matrix4x4& worldToClip);
};

}  // namespace Tavo::Splines::Core::Frustum
