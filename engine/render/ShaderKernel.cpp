/*
 * Turns spans of covered pixels into blended RGBA bytes and keeps the kernels that do so in a
 * mutex-guarded registry, found by name. DrawSpan picks a short path where the blend, tint,
 * texture format and filter allow one, and otherwise works pixel by pixel. Alpha-blended spans of
 * one color are sampled by SampleRow into a small buffer and blended by BlendOverRow, and both
 * choose vector or plain code by what the compiler and processor support. The texel walk is passed
 * by reference, so each chunk goes on where the last one stopped.
 */
#include "engine/render/ShaderKernel.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/render/FillKernel.h"
#include "engine/render/PaintWearingKernel.h"

namespace Engine {

namespace PixelOps {

namespace {
// Div255 as (x + 128) * 257 >> 16, the same value for every x in 0..65025. The source alpha lane
// is set to 255 before the blend, so one formula gives rgb = lerp(d, s, a) and a = sa + da(1 - sa).
#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    // The largest input, 65025, still fits an unsigned 16-bit lane after adding 128, and taking
    // the high half of the product is the shift by 16. An input of 127 gives 0 and 128 gives 1, so
    // the result is rounded to nearest.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}
// Blends two pixels widened to 16-bit lanes. The weights a and 255 - a add up to 255, so s * a + d
// * (255 - a) never exceeds 65025 and cannot overflow its lane. With s = 200, d = 100 and a = 128
// the sum is 38300, which divides to 150.
inline __m128i BlendPair(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted) s = Div255x8(_mm_mullo_epi16(s, tint));
    const __m128i alpha255 = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    // Spreads each pixel's alpha over its four lanes. This has to come after the tint, which
    // scales alpha too, and before the alpha lane is set to 255, or every pixel would blend as
    // opaque.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    s = _mm_or_si128(s, alpha255);
    return Div255x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}
// Blends whole groups of four pixels and returns how many it did; the caller finishes the
// remaining zero to three.
int BlendRowSse2(uint8_t* dst, const uint8_t* src, int count, Color32 tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintv = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    // A white tint would give back the same bytes (s * 255 / 255 = s), so its multiplication is
    // skipped.
    bool tinted = !(tint == Color32{255, 255, 255, 255});
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * 4));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + size_t(i) * 4));
        __m128i lo = BlendPair(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tintv, tinted);
        __m128i hi = BlendPair(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tintv, tinted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(i) * 4), _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
// The steps of BlendPair on four pixels. The shuffles stay within 128-bit halves, and each half
// holds two whole pixels, so no alpha reaches a pixel of the other half.
__attribute__((target("avx2"))) inline __m256i BlendPair16(__m256i s, __m256i d, __m256i tint, bool tinted) {
    if (tinted) s = Div255x16(_mm256_mullo_epi16(s, tint));
    const __m256i alpha255 = _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    s = _mm256_or_si256(s, alpha255);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}
// Does whole groups of eight and returns the count done, like BlendRowSse2. It may run only where
// g_haveAvx2 is true.
__attribute__((target("avx2"))) int BlendRowAvx2(uint8_t* dst, const uint8_t* src, int count, Color32 tint) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tintv = _mm256_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a,
                                            tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    bool tinted = !(tint == Color32{255, 255, 255, 255});
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + size_t(i) * 4));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + size_t(i) * 4));
        // Unpacking works within 128-bit halves and packing undoes it the same way.
        __m256i lo = BlendPair16(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tintv, tinted);
        __m256i hi = BlendPair16(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tintv, tinted);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + size_t(i) * 4), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
// The target attributes let the AVX2 functions compile in a build for plainer processors, so this
// run-time answer has to guard the calls to them.
const bool g_haveAvx2 = __builtin_cpu_supports("avx2");
#endif
}  // namespace

// Each stage takes over where the one before stopped. With AVX2, a row of 15 pixels is blended as
// 8, then 4 by SSE2, then 3 one at a time.
void BlendOverRow(uint8_t* dst, const uint8_t* src, int count, Color32 tint) {
    int i = 0;
#if defined(__x86_64__)
    if (g_haveAvx2) i = BlendRowAvx2(dst, src, count, tint);
#endif
#if defined(__SSE2__)
    i += BlendRowSse2(dst + size_t(i) * 4, src + size_t(i) * 4, count - i, tint);
#endif
    for (; i < count; ++i) {
        const uint8_t* s = src + size_t(i) * 4;
        BlendOver(dst + size_t(i) * 4, Mul({s[0], s[1], s[2], s[3]}, tint));
    }
}

namespace {
// The four texels around a walk's position: rows r0 and r1, columns x0 and x1 (wrapped), and the
// 8-bit weights of the second row and column.
struct BilinearTaps {
    const uint8_t* r0;
    const uint8_t* r1;
    int x0, x1, wx, wy;
};
// Positions are in 1/65536 of a texel, and texel centres lie at the halves, so half a texel
// (32768) is taken off before splitting into index and weight. For x = 131072, fx is 98304:
// columns 1 and 2 with wx = 128, an even mix. For x = 0 the shift rounds down to column -1, which
// WrapIndex brings back into the texture.
inline BilinearTaps TapsAt(const Texture& t, int64_t x, int64_t y) {
    const auto wrap = t.wrapMode();
    const int64_t fx = x - 32768, fy = y - 32768, ix = fx >> 16, iy = fy >> 16;
    return {t.row(WrapIndex(iy, t.height(), wrap)),
            t.row(WrapIndex(iy + 1, t.height(), wrap)),
            WrapIndex(ix, t.width(), wrap),
            WrapIndex(ix + 1, t.width(), wrap),
            int((fx >> 8) & 255),
            int((fy >> 8) & 255)};
}

#if defined(__x86_64__)
// The bilinear sample of SampleBilinear for RGBA32, one pixel's four channels in 32-bit lanes:
// lo = p * (256 - wx) + q * wx is p * 256 + (q - p) * wx, the same integers. a, b are the upper
// row's two texels, c, d the lower row's; the weights are 8-bit, broadcast.
__attribute__((target("sse4.1"), always_inline)) inline int32_t BilinearPixelSse41(int32_t a, int32_t b,
                                                                                   int32_t c, int32_t d,
                                                                                   __m128i vwx, __m128i vwy) {
    const __m128i va = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(a)), vb = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(b));
    const __m128i vc = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(c)), vd = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(d));
    // The difference may be negative, which the signed 32-bit lanes allow for.
    const __m128i lo = _mm_add_epi32(_mm_slli_epi32(va, 8), _mm_mullo_epi32(_mm_sub_epi32(vb, va), vwx));
    const __m128i hi = _mm_add_epi32(_mm_slli_epi32(vc, 8), _mm_mullo_epi32(_mm_sub_epi32(vd, vc), vwx));
    __m128i v = _mm_add_epi32(_mm_slli_epi32(lo, 8), _mm_mullo_epi32(_mm_sub_epi32(hi, lo), vwy));
    // The two 8-bit weights have scaled the value by 65536, so adding 32768 before the shift
    // rounds to nearest. Texels 0 and 255 mixed evenly along a row give 127.5, stored as 128.
    v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(32768)), 16);
    v = _mm_packus_epi16(_mm_packus_epi32(v, v), v);
    return _mm_cvtsi128_si32(v);
}

// One pixel of a level row between texture rows r0 and r1, wrapping at the left and right edges.
__attribute__((target("sse4.1"), always_inline)) inline int32_t LevelPixelSse41(const uint8_t* r0,
                                                                                const uint8_t* r1, int width,
                                                                                TextureWrapMode wrap,
                                                                                int64_t x, __m128i vwy) {
    const int64_t fx = x - 32768, ix = fx >> 16;
    int32_t a, b, c, d;
    // With both columns inside, the neighbour is simply the next four bytes; only pixels at the
    // edges pay for wrapping.
    if (ix >= 0 && ix + 1 < width) {
        std::memcpy(&a, r0 + size_t(ix) * 4, 4);
        std::memcpy(&b, r0 + size_t(ix) * 4 + 4, 4);
        std::memcpy(&c, r1 + size_t(ix) * 4, 4);
        std::memcpy(&d, r1 + size_t(ix) * 4 + 4, 4);
    } else {
        const size_t x0 = size_t(WrapIndex(ix, width, wrap)) * 4,
                     x1 = size_t(WrapIndex(ix + 1, width, wrap)) * 4;
        std::memcpy(&a, r0 + x0, 4);
        std::memcpy(&b, r0 + x1, 4);
        std::memcpy(&c, r1 + x0, 4);
        std::memcpy(&d, r1 + x1, 4);
    }
    return BilinearPixelSse41(a, b, c, d, _mm_set1_epi32(int((fx >> 8) & 255)), vwy);
}

// A level row four pixels at a time: the two texture rows weighted first, r0 * (256 - wy) + r1 * wy
// (at most 65280, exact in 16 bits), then the two columns in 32 bits. That is the same sum of the
// four texels' products as BilinearPixelSse41 forms, so the same bytes. Pixels whose two columns
// are not both inside the texture take the one-pixel path.
__attribute__((target("avx2"))) void LevelRowAvx2(const uint8_t* r0, const uint8_t* r1, int width,
                                                  TextureWrapMode wrap, int wy, TexelWalk& w, int count,
                                                  uint8_t* out) {
    // wy is 0 to 255, so the first weight is 1 to 256 and the pair adds up to 256.
    const __m256i w0 = _mm256_set1_epi16(int16_t(256 - wy)), w1 = _mm256_set1_epi16(int16_t(wy));
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi32(32768);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    const __m128i vwy = _mm_set1_epi32(wy);
    // Reads two neighbouring texels, ix and ix + 1, in one 8-byte load. Both must lie inside the
    // row, since nothing here wraps.
    auto texels = [](const uint8_t* row, int64_t ix) {
        int64_t v;
        std::memcpy(&v, row + size_t(ix) * 4, 8);
        return v;
    };
    int i = 0;
    while (i < count) {
        int64_t ix[4];
        int wx[4];
        // Four pixels are taken together only if four are left to write and each has both columns
        // inside. The loop stops at the first that has not, so ix and wx are complete only when
        // inside stays true.
        bool inside = i + 4 <= count;
        for (int k = 0; k < 4 && inside; ++k) {
            const int64_t fx = w.x + w.dx * k - 32768;
            ix[k] = fx >> 16;
            wx[k] = int((fx >> 8) & 255);
            inside = ix[k] >= 0 && ix[k] + 1 < width;
        }
        // Only one pixel is done the slow way before four are tried again, so a row that starts
        // outside the left edge gets back to the fast path as soon as it can.
        if (!inside) {
            const int32_t px = LevelPixelSse41(r0, r1, width, wrap, w.x, vwy);
            std::memcpy(out + size_t(i) * 4, &px, 4);
            w.Step();
            ++i;
            continue;
        }
        __m256i v[2];
        for (int h = 0; h < 2; ++h) {
            const int p = h * 2, q = h * 2 + 1;  // pixels p and q: one in each 128-bit lane
            // Widening puts both texels of pixel p in the low lane and both of q in the high lane,
            // eight channels each.
            const __m256i top = _mm256_cvtepu8_epi16(_mm_set_epi64x(texels(r0, ix[q]), texels(r0, ix[p])));
            const __m256i bottom = _mm256_cvtepu8_epi16(_mm_set_epi64x(texels(r1, ix[q]), texels(r1, ix[p])));
            const __m256i cols =
                _mm256_add_epi16(_mm256_mullo_epi16(top, w0), _mm256_mullo_epi16(bottom, w1));
            // The weighted sums can exceed 32767, so they are widened with zeros, as unsigned
            // values. Within each lane the low half is the left texel and the high half the right
            // one.
            const __m256i left = _mm256_unpacklo_epi16(cols, zero), right = _mm256_unpackhi_epi16(cols, zero);
            const __m256i vwx = _mm256_setr_epi32(wx[p], wx[p], wx[p], wx[p], wx[q], wx[q], wx[q], wx[q]);
            const __m256i sum = _mm256_add_epi32(_mm256_slli_epi32(left, 8),
                                                 _mm256_mullo_epi32(_mm256_sub_epi32(right, left), vwx));
            v[h] = _mm256_srli_epi32(_mm256_add_epi32(sum, half), 16);
        }
        // Packing keeps 128-bit lanes apart: lane 0 holds pixels 0 and 2, lane 1 pixels 1 and 3.
        __m256i packed = _mm256_packus_epi32(v[0], v[1]);
        // After the second packing the 32-bit elements hold pixels 0, 2, 0, 2, 1, 3, 1, 3. Picking
        // elements 0, 4, 1, 5 puts them back in the order 0, 1, 2, 3.
        packed = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(packed, packed), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(i) * 4), _mm256_castsi256_si128(packed));
        // Only x moves, because the caller comes here only for walks whose dy is 0.
        w.x += 4 * w.dx;
        i += 4;
    }
}

// Fills out with count RGBA pixels and leaves the walk just past them. The texture must be RGBA32,
// as texels are read four bytes at a time.
__attribute__((target("sse4.1"))) void SampleBilinearRgbaSse41(const Texture& t, TexelWalk& w, int count,
                                                               uint8_t* out) {
    const int width = t.width(), height = t.height();
    const auto wrap = t.wrapMode();
    // A level row between two texture rows (the common sprite): the same two rows throughout, and
    // no wrapping away from the left and right edges.
    if (w.dy == 0) {
        const int64_t fy = w.y - 32768, iy = fy >> 16;
        // Both rows must exist without wrapping. A walk between the last row and the one beyond
        // it, or over a texture one row high, falls through to the general loop, which wraps rows
        // as well.
        if (iy >= 0 && iy + 1 < height) {
            const uint8_t* r0 = t.row(int(iy));
            const uint8_t* r1 = t.row(int(iy) + 1);
            const int wy = int((fy >> 8) & 255);
            if (g_haveAvx2) {
                LevelRowAvx2(r0, r1, width, wrap, wy, w, count, out);
                return;
            }
            const __m128i vwy = _mm_set1_epi32(wy);
            for (int i = 0; i < count; ++i, w.Step()) {
                const int32_t px = LevelPixelSse41(r0, r1, width, wrap, w.x, vwy);
                std::memcpy(out + size_t(i) * 4, &px, 4);
            }
            return;
        }
    }
    // Slanted walks and those at the top or bottom edge find their rows and columns anew for each
    // pixel.
    for (int i = 0; i < count; ++i, w.Step()) {
        const BilinearTaps k = TapsAt(t, w.x, w.y);
        int32_t a, b, c, d;
        std::memcpy(&a, k.r0 + size_t(k.x0) * 4, 4);
        std::memcpy(&b, k.r0 + size_t(k.x1) * 4, 4);
        std::memcpy(&c, k.r1 + size_t(k.x0) * 4, 4);
        std::memcpy(&d, k.r1 + size_t(k.x1) * 4, 4);
        const int32_t px = BilinearPixelSse41(a, b, c, d, _mm_set1_epi32(k.wx), _mm_set1_epi32(k.wy));
        std::memcpy(out + size_t(i) * 4, &px, 4);
    }
}
const bool g_haveSse41 = __builtin_cpu_supports("sse4.1");
#endif

// SampleBilinear for Alpha8: white with the filtered alpha (the white channels filter to 255).
void SampleBilinearAlpha(const Texture& t, TexelWalk& w, int count, uint8_t* out) {
    for (int i = 0; i < count; ++i, w.Step()) {
        const BilinearTaps k = TapsAt(t, w.x, w.y);
        const uint32_t wx = uint32_t(k.wx), wy = uint32_t(k.wy);
        // Alpha8 has one byte per texel, so the column indexes the row directly. The weighted sums
        // reach at most 65280 here and stay far below the 32-bit limit after the second weighting.
        uint32_t lo = k.r0[k.x0] * (256 - wx) + k.r0[k.x1] * wx,
                 hi = k.r1[k.x0] * (256 - wx) + k.r1[k.x1] * wx;
        uint8_t* o = out + size_t(i) * 4;
        o[0] = o[1] = o[2] = 255;
        o[3] = uint8_t((lo * (256 - wy) + hi * wy + 32768) >> 16);
    }
}
}  // namespace

// Writes count * 4 bytes to out and advances w by count steps on every path, which lets a caller
// sample a long span in pieces. Point filtering, other formats and processors without SSE4.1 end
// up in the plain Sample loop, apart from bilinear Alpha8, which has its own.
void SampleRow(const Texture& t, TexelWalk& w, int count, uint8_t* out) {
#if defined(__x86_64__)
    if (g_haveSse41 && t.format() == TextureFormat::RGBA32 && t.filterMode() == FilterMode::Bilinear) {
        SampleBilinearRgbaSse41(t, w, count, out);
        return;
    }
#endif
    if (t.format() == TextureFormat::Alpha8 && t.filterMode() == FilterMode::Bilinear) {
        SampleBilinearAlpha(t, w, count, out);
        return;
    }
    for (int i = 0; i < count; ++i, w.Step()) {
        Color32 c = Sample(t, w.x, w.y);
        out[size_t(i) * 4] = c.r, out[size_t(i) * 4 + 1] = c.g, out[size_t(i) * 4 + 2] = c.b,
                        out[size_t(i) * 4 + 3] = c.a;
    }
}

}  // namespace PixelOps

namespace {

// A template argument of the kernel, so Put's choice of blend is settled at compile time and not
// for each pixel.
enum class Blend { Over, Additive, Premultiplied };

// Textured, tinted kernels differing in how the source meets the target, and whether the
// texture gives color or only alpha.
template <Blend B, bool AlphaOnly>
class TexturedKernel final : public ShaderKernel {
public:
    // Goes from the cheapest case to the most general: no texture, an unscaled texture row, chunks
    // of one tint, then single pixels. Each case returns once it has drawn the whole span.
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        using namespace PixelOps;
        const Texture* tex = ctx.mainTexture();
        uint8_t* d = s.dst;
        Color32 tint = Color32::FromColor(s.color);
        // A fully transparent tint leaves every blend's target as it is (an invisible hit area).
        if (s.flatColor && tint.a == 0) return;
        // A premultiplied texel needs its color scaled by the tint's alpha as well as its own, so
        // the alpha is worked into the tint once here. Spans with changing color do the same per
        // pixel through Tint.
        if (B == Blend::Premultiplied) tint = PremultiplyTint(tint);
        if (!tex) {
            if (s.flatColor) {
                for (int i = 0; i < s.count; ++i, d += 4) Put(d, tint);
            } else {
                // The color is stepped as floats and converted at each pixel, so small steps are
                // not lost to 8-bit rounding.
                Color c = s.color;
                for (int i = 0; i < s.count; ++i, d += 4, c = c + s.dcolor)
                    Put(d, Tint(Color32::FromColor(c)));
            }
            return;
        }
        TexelWalk w = ctx.MainWalk(s);
        if constexpr (B == Blend::Over && !AlphaOnly) {
            // A texture row copied texel for texel: the common case of an unscaled sprite.
            if (s.flatColor && tex->format() == TextureFormat::RGBA32 &&
                tex->filterMode() == FilterMode::Point && w.dx == 65536 && w.dy == 0) {
                // One texel per pixel means pixel i reads column tx + i. A start at 3.5 texels
                // (229376) gives tx = 3.
                int64_t tx = w.x >> 16, ty = w.y >> 16;
                // The whole run must lie inside the texture, because the row is read straight
                // through with no wrapping; otherwise the sampled path below handles it.
                if (ty >= 0 && ty < tex->height() && tx >= 0 && tx + s.count <= tex->width()) {
                    BlendOverRow(d, tex->row(int(ty)) + size_t(tx) * 4, s.count, tint);
                    return;
                }
            }
        }
        if constexpr (B == Blend::Over) {
            // Samples in chunks, then one row blend: the same bytes as the loop below.
            if (s.flatColor) {
                // A fixed buffer on the stack keeps the span free of allocation, however long it
                // is.
                alignas(16) uint8_t texels[kChunk * 4];
                for (int done = 0; done < s.count; done += kChunk) {
                    // A span of 150 pixels is done as 64, 64 and 22. SampleRow moves w along, so
                    // only the target offset is worked out from done.
                    const int n = std::min(kChunk, s.count - done);
                    SampleRow(*tex, w, n, texels);
                    if (AlphaOnly)
                        for (int i = 0; i < n; ++i)
                            texels[i * 4] = texels[i * 4 + 1] = texels[i * 4 + 2] = 255;
                    BlendOverRow(d + size_t(done) * 4, texels, n, tint);
                }
                return;
            }
        }
        // Left for the additive and premultiplied blends, and for alpha blending with a color that
        // changes along the span. With a flat color, tint keeps the value prepared above.
        Color c = s.color;
        for (int i = 0; i < s.count; ++i, d += 4, w.Step()) {
            Color32 t = Sample(*tex, w.x, w.y);
            if (AlphaOnly) t = {255, 255, 255, t.a};
            if (!s.flatColor) {
                // The tint is taken before c is stepped, so the first pixel gets exactly the
                // span's starting color.
                tint = Tint(Color32::FromColor(c));
                c = c + s.dcolor;
            }
            Put(d, Mul(t, tint));
        }
    }

private:
    static constexpr int kChunk = 64;
    static Color32 PremultiplyTint(Color32 t) {
        return {PixelOps::Mul8(t.r, t.a), PixelOps::Mul8(t.g, t.a), PixelOps::Mul8(t.b, t.a), t.a};
    }
    static Color32 Tint(Color32 t) { return B == Blend::Premultiplied ? PremultiplyTint(t) : t; }
    static void Put(uint8_t* d, Color32 s) {
        if constexpr (B == Blend::Over)
            PixelOps::BlendOver(d, s);
        else if constexpr (B == Blend::Additive)
            PixelOps::BlendAdditive(d, s);
        else
            PixelOps::BlendPremultiplied(d, s);
    }
};

// The mutex guards the map, and std::less<> lets Find look up a string_view without building a
// string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ShaderKernel>, std::less<>> kernels;
    Registry() {
        // One kernel object serves both names, which works because it has no state. Registering a
        // new kernel under one of them leaves the other as it was.
        auto def = std::make_shared<TexturedKernel<Blend::Over, false>>();
        kernels.emplace(std::string(ShaderKernels::DefaultName), def);
        kernels.emplace("UI/Default", def);
        kernels.emplace("Sprites/Additive", std::make_shared<TexturedKernel<Blend::Additive, false>>());
        kernels.emplace(std::string(FillKernel::Name), std::make_shared<FillKernel>());
        kernels.emplace(std::string(PaintWearingKernel::Name), std::make_shared<PaintWearingKernel>());
        kernels.emplace("Sprites/AlphaTint", std::make_shared<TexturedKernel<Blend::Over, true>>());
        kernels.emplace("Sprites/Premultiplied",
                        std::make_shared<TexturedKernel<Blend::Premultiplied, false>>());
    }
};
// Built at the first call, with the built-in kernels already in place, so a later Register under
// one of their names replaces it.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void ShaderKernels::Register(std::string name, std::shared_ptr<const ShaderKernel> kernel) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // A replaced kernel whose last owner was the map is destroyed here with the lock held, so its
    // destructor must not call back into the registry.
    r.kernels[std::move(name)] = std::move(kernel);
}

// Returns null for an unknown name. The map keeps ownership: the pointer holds good while the
// kernel stays registered, or while something else shares it.
const ShaderKernel* ShaderKernels::Find(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.kernels.find(name);
    return it == r.kernels.end() ? nullptr : it->second.get();
}

}  // namespace Engine
