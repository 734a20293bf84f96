#pragma once
// The six world-space planes of a view frustum (normals pointing inwards) and the plane-box test:
// a box is hidden only when it lies entirely on the outer side of one plane; a box crossing a
// plane counts as visible. Planes come from a world-to-clip matrix, i.e. a camera's projection
// times its world-to-camera matrix.

#include <array>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace Engine {
class Camera;
}

namespace Tavo::Splines::Core::Frustum {

struct FrustumWorldPlanes {
    std::array<Engine::Plane, 6> planes{};

    bool IsVisible(const Engine::Bounds& bounds) const;
};

struct FrustumPlanesExtension {
    // Left, right, bottom, top, near, far of the camera's current view. The engine's cameras do
    // not clip by depth, so the far plane lies out of reach (1e6 units ahead).
    static void FromCamera(FrustumWorldPlanes& frustumPlanes, const Engine::Camera& camera);
    // The same from a world-to-clip matrix (clip volume -w..w on every axis).
    static void FromCamera(FrustumWorldPlanes& frustumPlanes, const Engine::Matrix4x4& worldToClip);
};

}  // namespace Tavo::Splines::Core::Frustum
