#pragma once
// Color (float RGBA, linear 0..1, may exceed 1 for HDR) and Color32 (bytes).

#include <cstdint>

#include "engine/math/Mathf.h"

namespace Engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // RGB to HSV, each in 0..1.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // HSV to RGB with alpha 1; with hdr the value is not clamped.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;

    // Color to bytes rounds like the engine (clamp, then scale by 255 and round half up); NaN gives 0.
    static Color32 FromColor(Color c) {
        auto ch = [](float v) -> uint8_t {
            if (!(v > 0)) return 0;
            if (v >= 1) return 255;
            return uint8_t(v * 255.0f + 0.5f);
        };
        return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    }
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

}  // namespace Engine
