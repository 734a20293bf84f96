#pragma once
// Where a position meets a curve: which curve (or segment), the point, its parameter and the
// distance. A default record is all zeros, which is what a failed projection leaves.

#include "splines/core/BezierCurve.h"

namespace Tavo::Splines::Core {

struct BezierCurvesProjection {
    int index = 0;
    BezierCurve curve;
    Engine::Vector3 projection;
    float u = 0;
    float distance = 0;

    Engine::Vector3 Tangent() const { return curve.Tangent(u); }
    Engine::Vector3 Normal(Engine::Vector3 upVector) const { return curve.Normal(u, upVector); }
};

}  // namespace Tavo::Splines::Core
