/*
 * Fills six inward-facing planes, either from an orthographic camera's pose or from a clip matrix,
 * and tests boxes against them one plane at a time. Each fill overwrites all six slots, so one
 * struct can serve several cameras in turn. The test reads nothing but the planes, so they must be
 * filled again after the camera moves.
 */
#include "splines/frustum/FrustumWorldPlanes.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Tavo::Splines::Core::Frustum {

using Engine::Vector3;

bool FrustumWorldPlanes::IsVisible(const Engine::Bounds& bounds) const {
    Vector3 c = bounds.center, e = bounds.extents;
    for (const Engine::Plane& p : planes) {
        // Distance of the box corner farthest along the normal; below zero the whole box is out.
        float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        // A centre 3 units outside with a reach of 2 gives -1 and hides the box; a reach of 3
        // gives 0 and keeps it.
        if (p.GetDistanceToPoint(c) + reach < 0) return false;
    }
    return true;
}

void FrustumPlanesExtension::FromCamera(FrustumWorldPlanes& frustumPlanes, const Engine::Camera& camera) {
    const Engine::Transform& t = *camera.transform();
    Vector3 p = t.position();
    Engine::Quaternion q = t.rotation();
    Vector3 right = q * Vector3{1, 0, 0}, up = q * Vector3{0, 1, 0}, forward = q * Vector3{0, 0, 1};
    // The orthographic size is half the view height: size 5 with aspect 2 gives halfH 5 and halfW
    // 10.
    float halfH = camera.orthographicSize(), halfW = halfH * camera.aspect();
    auto& pl = frustumPlanes.planes;
    pl[0] = Engine::Plane(right, p - right * halfW);
    pl[1] = Engine::Plane(-right, p + right * halfW);
    pl[2] = Engine::Plane(up, p - up * halfH);
    pl[3] = Engine::Plane(-up, p + up * halfH);
    pl[4] = Engine::Plane(forward, p + forward * camera.nearClipPlane());
    pl[5] = Engine::Plane(-forward, p + forward * 1e6f);
}

void FrustumPlanesExtension::FromCamera(FrustumWorldPlanes& frustumPlanes, const Engine::Matrix4x4& m) {
    // Each plane is the last row of the matrix plus or minus one of the first three rows.
    auto row = [&m](int r) { return std::array<float, 4>{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    auto w = row(3);
    int k = 0;
    for (int axis = 0; axis < 3; ++axis) {
        auto a = row(axis);
        // A point is inside when -w <= a <= w, that is w + a >= 0 and w - a >= 0, so plus comes
        // first to put left before right.
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n{w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            float d = w[3] + sign * a[3];
            float len = n.Magnitude();
            Engine::Plane& p = frustumPlanes.planes[size_t(k++)];
            // Dividing normal and distance by the same length leaves the plane in place and turns
            // its distances into world units; a zero normal is kept as it is to avoid dividing by
            // zero.
            p.normal = len > 0 ? n / len : n;
            p.distance = len > 0 ? d / len : d;
        }
    }
}

}  // namespace Tavo::Splines::Core::Frustum
