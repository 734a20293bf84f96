/*
 * Scalar float helpers that the vector, colour and rotation code can share. The clamped forms
 * build on Clamp, PingPong builds on Repeat, and the three float-to-int roundings pick a whole
 * number in double before passing it to ToIntSaturating.
 */
#pragma once
// Float helpers with the game's conventions: clamped interpolation, approximate comparison,
// half-to-even rounding and float-to-int conversions that are defined for NaN and infinity.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;

// NaN fails both comparisons and comes back unchanged, through Clamp01 as well.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// The tolerance scales with the larger magnitude: near 1000 it is about 0.001, but 0 and 1e-7
// count as different.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Flooring makes negative input wrap upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp catches
// rounding just outside the range.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a double-length cycle: PingPong(5, 3) gives 3 - |5 - 3| = 1.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Half-to-even, like the engine's rounding; NaN gives 0.
inline float Round(float v) { return std::isnan(v) ? 0.0f : std::nearbyint(v); }

// Truncating conversion that is defined for every input: NaN gives 0, out-of-range values saturate.
template <class Int = int>
constexpr Int ToIntSaturating(double v) {
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // For a 64-bit Int the maximum rounds up to 2^63 as a double, so >= also stops that value from
    // reaching an undefined cast.
    if (v >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return Int(v);
}
inline int RoundToInt(float v) { return ToIntSaturating<int>(std::nearbyint(double(v))); }
// Floors before converting, so -0.5 becomes -1, where a plain cast would give 0.
inline int FloorToInt(float v) { return ToIntSaturating<int>(std::floor(double(v))); }
inline int CeilToInt(float v) { return ToIntSaturating<int>(std::ceil(double(v))); }

}  // namespace Engine::Mathf
