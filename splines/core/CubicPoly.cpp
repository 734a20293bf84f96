#include "splines/core/CubicPoly.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavo::Splines::Core {

namespace {

// Transcendental functions in double, rounded to float, so results do not depend on the float
// overloads of one C library.
float Pow(float x, float y) { return float(std::pow(double(x), double(y))); }
float Sqrt(float x) { return float(std::sqrt(double(x))); }
float Acos(float x) { return float(std::acos(double(x))); }
float Cos(float x) { return float(std::cos(double(x))); }
float Sign(float x) { return x >= 0 ? 1.0f : -1.0f; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Below this share of the largest other coefficient a leading term is rounding noise (evenly
// spaced control points give such a cubic term), and Cardano's division by it would be garbage.
constexpr float kNegligible = 1e-5f;

bool Negligible(float lead, float m) { return std::fabs(lead) <= kNegligible * m; }

CubicRoot Linear(float c, float d) {
    if (c == 0) return {kNaN, kNaN, kNaN, 0};
    float t = -d / c;
    return {t, t, t, 0};
}

// Real roots of b*t^2 + c*t + d, the smaller first and repeated; NaN when there are none.
CubicRoot Quadratic(float b, float c, float d) {
    if (Negligible(b, std::max(std::fabs(c), std::fabs(d)))) return Linear(c, d);
    float disc = c * c - 4 * b * d;
    if (disc < 0) return {kNaN, kNaN, kNaN, 0};
    // The form without cancellation: q = -(c + sign(c) sqrt(disc)) / 2, roots q/b and d/q.
    float q = -0.5f * (c + Sign(c) * Sqrt(disc));
    float r0 = q / b;
    float r1 = q != 0 ? d / q : r0;
    if (r1 < r0) std::swap(r0, r1);
    return {r0, r1, r1, 0};
}

}  // namespace

CubicRoot CubicPoly::Roots() const {
    float scale = std::max({std::fabs(_b), std::fabs(_c), std::fabs(_d)});
    if (Negligible(_a, scale)) return Quadratic(_b, _c, _d);

    float a1 = _b / _a, a2 = _c / _a, a3 = _d / _a;
    float q = (3 * a2 - Pow(a1, 2)) / 9;
    float r = (9 * a1 * a2 - 27 * a3 - 2 * Pow(a1, 3)) / 54;
    float disc = Pow(q, 3) + Pow(r, 2);
    if (disc >= 0) {
        float sd = Sqrt(disc);
        float s = Sign(r + sd) * Pow(std::fabs(r + sd), 0.33333334f);
        float t = Sign(r - sd) * Pow(std::fabs(r - sd), 0.33333334f);
        float t0 = -a1 / 3 + (s + t);
        float t1 = -a1 / 3 - (s + t) / 2;
        float im = std::fabs((s - t) * 1.7320508f / 2);
        return {t0, t1, t1, im};
    }
    // Rounding can push the ratio a hair past 1 where the exact value is inside; acos would give NaN.
    float theta = Acos(std::clamp(r / Sqrt(-Pow(q, 3)), -1.0f, 1.0f));
    float k = 2 * Sqrt(-q);
    float t0 = k * Cos(theta / 3) - a1 / 3;
    float t1 = k * Cos((theta + 6.2831855f) / 3) - a1 / 3;
    float t2 = k * Cos((theta + 12.566371f) / 3) - a1 / 3;
    return {t0, t1, t2, 0};
}

}  // namespace Tavo::Splines::Core
