#pragma once
// A control point of a spline and the location of a progress value on a spline's segments.
// Value types; a default point is all zeros with type None.

#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Tavo::Splines::Core {

enum class TavoSplinePointType : int { None = 0, Line = 1, Spline = 2, SymmetryBezier = 3, FreeBezier = 4 };

struct TavoSplinePoint {
    Engine::Vector3 position;
    Engine::Vector2 uv;
    Engine::Vector3 nextDirection;  // outgoing handle, relative to position
    Engine::Vector3 prevDirection;  // incoming handle, relative to position
    float widthLeft = 0;            // multiplier of positive side offsets
    float widthRight = 0;           // multiplier of negative side offsets
    TavoSplinePointType type = TavoSplinePointType::None;

    // The point in world space: handles are mapped as the differences of mapped end points, so
    // they follow rotation and non-uniform scale.
    TavoSplinePoint Transform(const Engine::Transform& transform) const;
};

struct SplineLocation {
    int index = 0;  // segment
    float u = 0;    // parameter inside the segment

    constexpr SplineLocation() = default;
    constexpr SplineLocation(int i, float v) : index(i), u(v) {}
};

}  // namespace Tavo::Splines::Core
