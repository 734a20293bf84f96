#pragma once
// The engine's shared random generator (one per process, seedable for tests) and a small
// generator type that objects own when they need a sequence of their own.
// Range(float a, float b) includes both ends; Range(int a, int b) excludes b, and b <= a gives a.

#include <cstdint>

namespace Engine {

// xoshiro128** seeded through splitmix64: same sequence on every platform.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextUInt();
    // [a, b] with both ends reachable.
    float Range(float a, float b);
    // [a, b); b <= a gives a.
    int Range(int a, int b);
    // [0, 1] inclusive.
    float Value() { return Range(0.0f, 1.0f); }

private:
    uint32_t _s[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static float Range(float a, float b);
    static int Range(int a, int b);
    static float value();
    static RandomGenerator& Shared();
};

// 2D Perlin noise in about 0..1, like the engine's PerlinNoise(x, y).
float PerlinNoise(float x, float y);

}  // namespace Engine
