#pragma once
// Integer pixel arithmetic shared by the shader kernels: 8-bit products rounded like x / 255,
// the blend equations, and texel walks in 16.16 fixed point. Everything is integer after the
// walk is set up, so a scene rasterises to the same bytes on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace Engine::PixelOps {

// Round(x / 255) for x in 0..65025.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
inline uint8_t Mul8(uint32_t a, uint32_t b) { return uint8_t(Div255(a * b)); }
inline Color32 Mul(Color32 a, Color32 b) {
    return {Mul8(a.r, b.r), Mul8(a.g, b.g), Mul8(a.b, b.b), Mul8(a.a, b.a)};
}

// Straight alpha "over": rgb = lerp(dst, src, a), a = sa + da * (1 - sa).
inline void BlendOver(uint8_t* d, Color32 s) {
    uint32_t a = s.a, ia = 255 - a;
    d[0] = uint8_t(Div255(s.r * a + d[0] * ia));
    d[1] = uint8_t(Div255(s.g * a + d[1] * ia));
    d[2] = uint8_t(Div255(s.b * a + d[2] * ia));
    d[3] = uint8_t(a + Div255(d[3] * ia));
}
// rgb = dst + src * a (saturating); coverage a = sa + da * (1 - sa).
inline void BlendAdditive(uint8_t* d, Color32 s) {
    uint32_t a = s.a;
    d[0] = uint8_t(std::min<uint32_t>(255, d[0] + Div255(s.r * a)));
    d[1] = uint8_t(std::min<uint32_t>(255, d[1] + Div255(s.g * a)));
    d[2] = uint8_t(std::min<uint32_t>(255, d[2] + Div255(s.b * a)));
    d[3] = uint8_t(a + Div255(d[3] * (255 - a)));
}
// Premultiplied source: rgb = src + dst * (1 - sa).
inline void BlendPremultiplied(uint8_t* d, Color32 s) {
    uint32_t ia = 255 - s.a;
    d[0] = uint8_t(std::min<uint32_t>(255, s.r + Div255(d[0] * ia)));
    d[1] = uint8_t(std::min<uint32_t>(255, s.g + Div255(d[1] * ia)));
    d[2] = uint8_t(std::min<uint32_t>(255, s.b + Div255(d[2] * ia)));
    d[3] = uint8_t(s.a + Div255(d[3] * ia));
}

// Row blend of RGBA source pixels multiplied by `tint`, "over" the destination; the same bytes as
// Mul then BlendOver per pixel (SIMD where the machine has it).
void BlendOverRow(uint8_t* dst, const uint8_t* src, int count, Color32 tint);

// Texel coordinates in 16.16 fixed point: texel i spans [i, i + 1), its centre is i + 0.5.
struct TexelWalk {
    int64_t x = 0, y = 0, dx = 0, dy = 0;
    void Step() {
        x += dx;
        y += dy;
    }
};

inline int64_t ToFixed(double v) {
    if (!(v > -1e12 && v < 1e12)) return 0;  // NaN and absurd coordinates
    return int64_t(std::llround(v * 65536.0));
}
inline TexelWalk MakeWalk(const Texture& t, double u, double v, double du, double dv) {
    return {ToFixed(u * t.width()), ToFixed(v * t.height()), ToFixed(du * t.width()),
            ToFixed(dv * t.height())};
}

inline int WrapIndex(int64_t i, int n, TextureWrapMode w) {
    if (w == TextureWrapMode::Repeat) {
        int64_t r = i % n;
        return int(r < 0 ? r + n : r);
    }
    return int(i < 0 ? 0 : (i >= n ? n - 1 : i));
}

inline Color32 Texel(const Texture& t, int x, int y) {
    if (t.format() == TextureFormat::Alpha8) return {255, 255, 255, t.row(y)[x]};
    const uint8_t* p = t.row(y) + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline Color32 SamplePoint(const Texture& t, int64_t fx, int64_t fy) {
    return Texel(t, WrapIndex(fx >> 16, t.width(), t.wrapMode()),
                 WrapIndex(fy >> 16, t.height(), t.wrapMode()));
}

inline Color32 SampleBilinear(const Texture& t, int64_t fx, int64_t fy) {
    fx -= 32768;
    fy -= 32768;
    int64_t ix = fx >> 16, iy = fy >> 16;
    uint32_t wx = uint32_t((fx >> 8) & 255), wy = uint32_t((fy >> 8) & 255);
    auto w = t.wrapMode();
    int x0 = WrapIndex(ix, t.width(), w), x1 = WrapIndex(ix + 1, t.width(), w);
    int y0 = WrapIndex(iy, t.height(), w), y1 = WrapIndex(iy + 1, t.height(), w);
    Color32 a = Texel(t, x0, y0), b = Texel(t, x1, y0), c = Texel(t, x0, y1), d = Texel(t, x1, y1);
    auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s) {
        uint32_t lo = p * (256 - wx) + q * wx, hi = r * (256 - wx) + s * wx;
        return uint8_t((lo * (256 - wy) + hi * wy + 32768) >> 16);
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

inline Color32 Sample(const Texture& t, int64_t fx, int64_t fy) {
    return t.filterMode() == FilterMode::Point ? SamplePoint(t, fx, fy) : SampleBilinear(t, fx, fy);
}

// `count` samples along the walk (stepping it) as RGBA bytes: the same as Sample per pixel.
void SampleRow(const Texture& t, TexelWalk& w, int count, uint8_t* out);

}  // namespace Engine::PixelOps
