#pragma once
// Smooth pseudo-random values from the engine's 2D Perlin noise: a factor inside a range
// (Noise) and an index into a count (NoiseIndex). Serialisable designer fields.

#include "core/values/Ranges.h"

namespace Tavo::Core {

class Noise {
public:
    float _scale = 1;
    RangeFloat _range{0.9f, 1.1f};

    float GetNoiseValue(float u) const;
};

class NoiseIndex {
public:
    float _scale = 1;

    int GetNoiseValue(float u, int count) const { return GetNoiseValue(u, _scale, count); }
    // The integer part of noise x count, clamped to 0..count-1; a NaN product gives 0.
    static int GetNoiseValue(float u, float scale, int count);
};

}  // namespace Tavo::Core
