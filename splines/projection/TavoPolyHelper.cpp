/*
 * Decides whether a point lies inside an outline by finding where the curves cross the axis plane
 * through the point and locating its x among those crossings. One routine serves both public
 * tests, with `axis` choosing y or z as the cut; the third coordinate plays no part.
 */
#include "splines/projection/TavoPolyHelper.h"

#include <algorithm>

namespace Tavo::Splines {

using Core::BezierCurve;
using Engine::Vector3;

namespace {

constexpr float kCrossEps = 1e-5f;

bool InsideByScanline(const std::vector<BezierCurve>& curves, Vector3 position, int axis) {
    auto pick = [axis](Vector3 v) { return axis == 1 ? v.y : v.z; };
    float plane = pick(position);
    std::vector<Vector3> crossings;
    std::vector<float> roots;
    for (const BezierCurve& c : curves) {
        if (pick(c.bounds().min()) > plane || pick(c.bounds().max()) < plane) continue;
        if (axis == 1)
            c.CrossY(plane, roots, kCrossEps);
        else
            c.CrossZ(plane, roots, kCrossEps);
        // Roots outside 0..1 lie on the curve's extension, not on the outline.
        for (float u : roots)
            if (u >= 0 && u <= 1) crossings.push_back(c.Position(u));
    }
    // Crossings arrive curve by curve, and the alternation below holds only in x order.
    std::sort(crossings.begin(), crossings.end(),
              [](Vector3 a, Vector3 b) { return TavoPolyHelper::Comparison(a, b) < 0; });
    bool inside = true;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        // With crossings at x = 1, 3, 5 and 8, a point at 2 is inside, 4 outside and 6 inside.
        if (crossings[i].x <= position.x && position.x <= crossings[i + 1].x) return inside;
        inside = !inside;
    }
    return false;
}

}  // namespace

bool TavoPolyHelper::IsPointInside(const std::vector<BezierCurve>& curves, Vector3 position) {
    return InsideByScanline(curves, position, 2);
}

bool TavoPolyHelper::IsPointInsideY(const std::vector<BezierCurve>& curves, Vector3 position) {
    return InsideByScanline(curves, position, 1);
}

int TavoPolyHelper::Comparison(Vector3 a, Vector3 b) {
    if (a.x > b.x) return 1;
    if (a.x < b.x) return -1;
    return 0;
}

}  // namespace Tavo::Splines
