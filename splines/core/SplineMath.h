#pragma once
// Numeric rules every spline operation shares, in single precision:
// - two points are the same when their squared distance is below 1e-5 * 1e-5 (9.9999994e-11f);
// - normalising a vector of length 1e-5 or less gives zero (Engine::Vector3::Normalized);
// - progress and parameter truncations never convert a non-finite float to int (that is undefined
//   behaviour in C++); such values map to 0.

#include <cmath>
#include <limits>

#include "engine/math/Vector.h"

namespace Tavo::Splines::Core {

inline constexpr float kSamePointSqr = 9.9999994e-11f;

inline bool SamePoint(const Engine::Vector3& a, const Engine::Vector3& b) {
    return (a - b).SqrMagnitude() < kSamePointSqr;
}
inline bool IsZero(const Engine::Vector3& v) { return v.SqrMagnitude() < kSamePointSqr; }

// Integer part toward zero; NaN, infinity and values outside int give 0.
inline int TruncToInt(float v) {
    if (!std::isfinite(v)) return 0;
    if (v <= -2147483648.0f || v >= 2147483648.0f) return 0;
    return static_cast<int>(v);
}

}  // namespace Tavo::Splines::Core
