#pragma once
// Scanline inside tests over closed outlines made of Bezier curves. IsPointInside cuts the
// outline with the plane z = position.z (an outline in the XZ plane), IsPointInsideY with
// y = position.y (XY plane); both sort the crossings by x and walk them in pairs, inside and
// outside alternately. A point on a crossing counts as inside.

#include <vector>

#include "splines/core/BezierCurve.h"

namespace Tavo::Splines {

class TavoPolyHelper {
public:
    static bool IsPointInside(const std::vector<Core::BezierCurve>& curves, Engine::Vector3 position);
    static bool IsPointInsideY(const std::vector<Core::BezierCurve>& curves, Engine::Vector3 position);
    // Order by x only: 1, -1 or 0.
    static int Comparison(Engine::Vector3 a, Engine::Vector3 b);
};

}  // namespace Tavo::Splines
