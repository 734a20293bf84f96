#pragma once
// Helpers shared by the spline tests: vector comparison and a dense brute-force nearest point.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "splines/core/BezierCurve.h"

namespace SplineTests {

struct Window {
    float min, max;
};

inline ::testing::AssertionResult Near(Engine::Vector3 a, Engine::Vector3 b, float tol = 1e-5f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Nearest distance from pos to the curve over [lo, hi]: a dense scan, then a fine scan around the
// best sample. Also reports how many separate dips the coarse distance profile has.
struct BruteResult {
    float distance;
    float u;
    int dips;
};
inline BruteResult BruteNearest(const Tavo::Splines::Core::BezierCurve& c, Engine::Vector3 pos, float lo = 0,
                                float hi = 1) {
    const int n = 4000;
    std::vector<float> d(n + 1);
    float best = 1e30f, bestU = lo;
    for (int i = 0; i <= n; ++i) {
        float u = lo + (hi - lo) * float(i) / float(n);
        d[size_t(i)] = (c.Position(u) - pos).Magnitude();
        if (d[size_t(i)] < best) best = d[size_t(i)], bestU = u;
    }
    // Local minima of the profile, ignoring wiggles below 1e-5 (float noise where the curve
    // barely moves, as at a cusp).
    int dips = 0;
    bool falling = true;
    float extreme = d[0];
    for (int i = 1; i <= n; ++i) {
        float v = d[size_t(i)];
        if (falling) {
            if (v < extreme)
                extreme = v;
            else if (v > extreme + 1e-5f)
                ++dips, falling = false, extreme = v;
        } else {
            if (v > extreme)
                extreme = v;
            else if (v < extreme - 1e-5f)
                falling = true, extreme = v;
        }
    }
    if (falling) ++dips;
    float step = (hi - lo) / float(n);
    float a = std::fmax(lo, bestU - step), b = std::fmin(hi, bestU + step);
    for (int i = 0; i <= n; ++i) {
        float u = a + (b - a) * float(i) / float(n);
        float d = (c.Position(u) - pos).Magnitude();
        if (d < best) best = d, bestU = u;
    }
    return {best, bestU, dips};
}

}  // namespace SplineTests
