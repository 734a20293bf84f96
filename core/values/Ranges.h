#pragma once
// Float and integer ranges: designer-set value pairs used for interpolation, clamping and random
// draws. Nothing enforces min <= max; Clamp tests against min first, so an inverted range gives
// min below min and max everywhere else. Draws come from the engine's shared generator.

#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace Tavo::Core {

struct RangeFloat {
    float min = 0;
    float max = 0;

    constexpr RangeFloat() = default;
    constexpr RangeFloat(float min_, float max_) : min(min_), max(max_) {}
    constexpr bool operator==(const RangeFloat&) const = default;

    float length() const { return std::fabs(max - min); }
    constexpr float Lerp(float t) const { return min + Engine::Mathf::Clamp01(t) * (max - min); }
    // Unclamped; an empty range gives the division's infinity or NaN.
    constexpr float UnLerp(float value) const { return (value - min) / (max - min); }
    // Both ends can come out.
    float Random() const { return Engine::Random::Range(min, max); }
    constexpr float Clamp(float value) const {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    constexpr bool IsInRange(float value) const { return min <= value && value <= max; }
};

struct RangeInteger {
    int min = 0;
    int max = 0;

    constexpr RangeInteger() = default;
    constexpr RangeInteger(int min_, int max_) : min(min_), max(max_) {}
    constexpr bool operator==(const RangeInteger&) const = default;

    int length() const { return max >= min ? max - min : min - max; }
    // From min up to but not including max.
    int Random() const { return Engine::Random::Range(min, max); }
    // From min to max, both included.
    int RandomInclusive() const { return Engine::Random::Range(min, max + 1); }
    constexpr int Clamp(int value) const {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    constexpr bool IsInRange(int value) const { return min <= value && value <= max; }
};

}  // namespace Tavo::Core
