#include "coloring/painter/SpanKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/render/PixelOps.h"

namespace Pigmo::Minigames::Coloring::SpanKernels {

namespace {

// Round(x / 255) for x in 0..65025.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }
inline uint8_t Mul8(uint32_t a, uint32_t b) { return uint8_t(Div255(a * b)); }
inline Rgba Mul(Rgba a, Rgba b) { return {Mul8(a.r, b.r), Mul8(a.g, b.g), Mul8(a.b, b.b), Mul8(a.a, b.a)}; }

inline int Index(int64_t i, int n, bool repeat) {
    if (repeat) {
        if ((n & (n - 1)) == 0) return int(i & (n - 1));
        int64_t r = i % n;
        return int(r < 0 ? r + n : r);
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : int(i));
}

inline Rgba Texel(const ImageView& im, int x, int y) {
    if (im.alphaOnly) return {255, 255, 255, im.data[int64_t(y) * im.width + x]};
    const uint8_t* p = im.data + (int64_t(y) * im.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline void BlendOver(uint8_t* d, Rgba s) {
    uint32_t a = s.a, ia = 255 - a;
    d[0] = uint8_t(Div255(s.r * a + d[0] * ia));
    d[1] = uint8_t(Div255(s.g * a + d[1] * ia));
    d[2] = uint8_t(Div255(s.b * a + d[2] * ia));
    d[3] = uint8_t(a + Div255(d[3] * ia));
}

inline void Put(uint8_t* d, Rgba s) {
    d[0] = s.r;
    d[1] = s.g;
    d[2] = s.b;
    d[3] = s.a;
}

inline Rgba SourceAt(const StampRun& run, int64_t i) {
    Rgba src = run.tint;
    if (!run.solidBrush) {
        Rgba b =
            Sample(run.brush, run.brushWalk.x + i * run.brushWalk.dx, run.brushWalk.y + i * run.brushWalk.dy);
        src = run.brush.alphaOnly ? Rgba{src.r, src.g, src.b, Mul8(src.a, b.a)} : Mul(src, b);
    }
    if (run.pattern)
        src = Mul(src, Sample(*run.pattern, run.patternWalk.x + i * run.patternWalk.dx,
                              run.patternWalk.y + i * run.patternWalk.dy));
    if (run.paper)
        src = Mul(src, Sample(*run.paper, run.paperWalk.x + i * run.paperWalk.dx,
                              run.paperWalk.y + i * run.paperWalk.dy));
    return src;
}

}  // namespace

void BlendRow(uint8_t* dst, const uint8_t* src, int count, Rgba tint) {
    Engine::PixelOps::BlendOverRow(dst, src, count, Engine::Color32{tint.r, tint.g, tint.b, tint.a});
}

Rgba Sample(const ImageView& im, int64_t fx, int64_t fy) {
    if (!im.bilinear)
        return Texel(im, Index(fx >> 16, im.width, im.repeat), Index(fy >> 16, im.height, im.repeat));
    fx -= 32768;
    fy -= 32768;
    int64_t ix = fx >> 16, iy = fy >> 16;
    uint32_t wx = uint32_t((fx >> 8) & 255), wy = uint32_t((fy >> 8) & 255);
    int x0 = Index(ix, im.width, im.repeat), x1 = Index(ix + 1, im.width, im.repeat);
    int y0 = Index(iy, im.height, im.repeat), y1 = Index(iy + 1, im.height, im.repeat);
    auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s) {
        uint32_t lo = p * (256 - wx) + q * wx, hi = r * (256 - wx) + s * wx;
        return uint8_t((lo * (256 - wy) + hi * wy + 32768) >> 16);
    };
    if (im.alphaOnly) {
        const uint8_t* r0 = im.data + int64_t(y0) * im.width;
        const uint8_t* r1 = im.data + int64_t(y1) * im.width;
        return {255, 255, 255, mix(r0[x0], r0[x1], r1[x0], r1[x1])};
    }
    Rgba a = Texel(im, x0, y0), b = Texel(im, x1, y0), c = Texel(im, x0, y1), d = Texel(im, x1, y1);
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
            mix(a.a, b.a, c.a, d.a)};
}

namespace {

constexpr int kChunk = 256;

// Whether pixel i's brush taps reach a texel that may be non-zero: when not, its sample (and the
// source, which the brush multiplies) has zero alpha and the pixel stays as it is.
inline bool BrushMayCover(const StampRun& run, int64_t i) {
    const ImageView& b = run.brush;
    int64_t fx = run.brushWalk.x + i * run.brushWalk.dx, fy = run.brushWalk.y + i * run.brushWalk.dy;
    int x0, x1, y0, y1;
    if (b.bilinear) {
        fx -= 32768;
        fy -= 32768;
        x0 = Index(fx >> 16, b.width, b.repeat), x1 = Index((fx >> 16) + 1, b.width, b.repeat);
        y0 = Index(fy >> 16, b.height, b.repeat), y1 = Index((fy >> 16) + 1, b.height, b.repeat);
    } else {
        x0 = x1 = Index(fx >> 16, b.width, b.repeat);
        y0 = y1 = Index(fy >> 16, b.height, b.repeat);
    }
    const RowExtent e0 = run.brushRows[y0], e1 = run.brushRows[y1];
    auto in = [](const RowExtent& e, int x) { return x >= e.first && x <= e.last; };
    return in(e0, x0) || in(e0, x1) || in(e1, x0) || in(e1, x1);
}

// The first and one past the last pixel the brush may cover.
inline void TrimToBrush(const StampRun& run, int& lo, int& hi) {
    lo = 0, hi = run.count;
    if (run.solidBrush || !run.brushRows) return;
    while (lo < hi && !BrushMayCover(run, lo)) ++lo;
    while (hi > lo && !BrushMayCover(run, hi - 1)) --hi;
}

// The brush's alpha for pixels [i, i + n) of an Alpha8, bilinear, clamped brush, written as
// white with that alpha: the same values as Sample. A level walk reads two fixed rows.
void BrushAlphaRow(const StampRun& run, int i, int n, uint32_t* out) {
    const ImageView& b = run.brush;
    const Walk& w = run.brushWalk;
    const int wmax = b.width - 1, hmax = b.height - 1;
    int64_t fx = w.x + int64_t(i) * w.dx - 32768, fy = w.y + int64_t(i) * w.dy - 32768;
    auto clampX = [wmax](int64_t v) { return int(v < 0 ? 0 : (v > wmax ? wmax : v)); };
    if (w.dy == 0) {
        const int64_t iy = fy >> 16;
        const uint32_t wy = uint32_t((fy >> 8) & 255);
        const uint8_t* r0 = b.data + int64_t(iy < 0 ? 0 : (iy > hmax ? hmax : iy)) * b.width;
        const uint8_t* r1 = b.data + int64_t(iy + 1 < 0 ? 0 : (iy + 1 > hmax ? hmax : iy + 1)) * b.width;
        for (int k = 0; k < n; ++k, fx += w.dx) {
            const int64_t ix = fx >> 16;
            const uint32_t wx = uint32_t((fx >> 8) & 255);
            const int x0 = clampX(ix), x1 = clampX(ix + 1);
            const uint32_t lo = r0[x0] * (256 - wx) + r0[x1] * wx, hi = r1[x0] * (256 - wx) + r1[x1] * wx;
            out[k] = 0x00FFFFFFu | ((lo * (256 - wy) + hi * wy + 32768) >> 16) << 24;
        }
        return;
    }
    for (int k = 0; k < n; ++k, fx += w.dx, fy += w.dy) {
        const int64_t ix = fx >> 16, iy = fy >> 16;
        const uint32_t wx = uint32_t((fx >> 8) & 255), wy = uint32_t((fy >> 8) & 255);
        const int x0 = clampX(ix), x1 = clampX(ix + 1);
        const uint8_t* r0 = b.data + int64_t(iy < 0 ? 0 : (iy > hmax ? hmax : iy)) * b.width;
        const uint8_t* r1 = b.data + int64_t(iy + 1 < 0 ? 0 : (iy + 1 > hmax ? hmax : iy + 1)) * b.width;
        const uint32_t lo = r0[x0] * (256 - wx) + r0[x1] * wx, hi = r1[x0] * (256 - wx) + r1[x1] * wx;
        out[k] = 0x00FFFFFFu | ((lo * (256 - wy) + hi * wy + 32768) >> 16) << 24;
    }
}

inline uint32_t Pack(Rgba c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }

// The brush alone (not yet tinted) for pixels [i, i + n), as RGBA: what the row blender
// multiplies by the tint.
void BrushRow(const StampRun& run, int i, int n, uint32_t* out) {
    const ImageView& b = run.brush;
    if (b.alphaOnly && b.bilinear && !b.repeat) {
        BrushAlphaRow(run, i, n, out);
        return;
    }
    const Walk& w = run.brushWalk;
    for (int k = 0; k < n; ++k)
        out[k] = Pack(Sample(b, w.x + int64_t(i + k) * w.dx, w.y + int64_t(i + k) * w.dy));
}

// Whether the row blender's tint alone makes the source: a brush and nothing else.
inline bool BrushOnly(const StampRun& run) { return !run.solidBrush && !run.pattern && !run.paper; }

// The source for pixels [i, i + n), and the tint the row blender is to multiply it by.
inline Rgba SourceRow(const StampRun& run, int i, int n, uint32_t* out) {
    if (BrushOnly(run)) {
        BrushRow(run, i, n, out);
        return run.tint;
    }
    for (int k = 0; k < n; ++k) out[k] = Pack(SourceAt(run, i + k));
    return {255, 255, 255, 255};
}

#if defined(__x86_64__)
// The first k in [i, n) whose id is (inside) or is not (!inside) the clip, n when none; 32 ids
// at a time.
__attribute__((target("avx2"))) int ScanIdsAvx2(const uint8_t* ids, int i, int n, uint8_t clip, bool inside) {
    const __m256i c = _mm256_set1_epi8(char(clip));
    for (; i + 32 <= n; i += 32) {
        uint32_t m = uint32_t(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(ids + i)), c)));
        if (!inside) m = ~m;
        if (m) return i + __builtin_ctz(m);
    }
    // The whole words left, read without touching memory past them.
    if (const int words = (n - i) / 4) {
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(words), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i v = _mm256_maskload_epi32(reinterpret_cast<const int*>(ids + i), keep);
        uint32_t m = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, c)));
        if (!inside) m = ~m;
        m &= words == 8 ? ~0u : (1u << (words * 4)) - 1;
        if (m) return i + __builtin_ctz(m);
        i += words * 4;
    }
    for (; i < n; ++i)
        if ((ids[i] == clip) == inside) return i;
    return n;
}
const bool g_scanAvx2 = __builtin_cpu_supports("avx2");
#endif

inline int ScanIds(const uint8_t* ids, int i, int n, uint8_t clip, bool inside) {
#if defined(__x86_64__)
    if (g_scanAvx2) return ScanIdsAvx2(ids, i, n, clip, inside);
#endif
    while (i < n && (ids[i] == clip) != inside) ++i;
    return i;
}

// Calls f(i, j) for each run of pixels in [lo, hi) inside the clip.
template <typename F>
inline void ForClipRuns(const StampRun& run, int lo, int hi, F&& f) {
    const uint8_t* ids = run.ids;
    if (!ids) {
        if (hi > lo) f(lo, hi);
        return;
    }
    const uint8_t clip = run.clip;
    int i = lo;
    while (i < hi) {
        i = ScanIds(ids, i, hi, clip, true);
        const int j = ScanIds(ids, i, hi, clip, false);
        if (j > i) f(i, j);
        i = j;
    }
}

inline void ErasePixel(uint8_t* p, uint32_t a) {
    const uint32_t ia = 255 - a;
    p[0] = uint8_t(Div255(255 * a + p[0] * ia));
    p[1] = uint8_t(Div255(255 * a + p[1] * ia));
    p[2] = uint8_t(Div255(255 * a + p[2] * ia));
    p[3] = uint8_t(Div255(p[3] * ia));
}

#if defined(__x86_64__)
const bool g_haveAvx2 = __builtin_cpu_supports("avx2");

// The column values of brush columns [k, last] into out (out[0] for column k), sixteen at a
// time; returns the first column not written.
__attribute__((target("avx2"))) int ColumnsAvx2(const uint8_t* r0, const uint8_t* r1, uint16_t wy, int k, int last,
                                                uint16_t* out) {
    const __m256i w0 = _mm256_set1_epi16(int16_t(256 - wy)), w1 = _mm256_set1_epi16(int16_t(wy));
    for (const int start = k; k + 16 <= last + 1; k += 16) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (k - start)),
                            _mm256_add_epi16(_mm256_mullo_epi16(a, w0), _mm256_mullo_epi16(b, w1)));
    }
    return k;
}
#endif

// ---- the common dab: an Alpha8, bilinear, clamped brush walked level and left to right, and
// nothing else in the source. Its two brush rows are blended once per span into column values
// C[k] = r0[k] * (256 - wy) + r1[k] * wy (k clamped to the brush), so a pixel's sample is
// (C[ix] * (256 - wx) + C[ix + 1] * wx + 32768) >> 16: the same integers as Sample.
struct LevelBrush {
    static constexpr int kMaxColumns = 4100;
    uint16_t columns[kMaxColumns];
    int k0 = 0, k1 = 0;  // columns[0] is C[k0], the last is C[k1]
    int64_t fx0 = 0;     // the run's first pixel's x walk, less half a texel
    int64_t dx = 0;
    int lo = 0, hi = 0;  // the pixels whose taps may reach a non-zero texel
    bool fits32 = false;  // the walk over [lo, hi) fits 32 bits
};

inline bool IsLevelBrush(const StampRun& run) {
    const ImageView& b = run.brush;
    return BrushOnly(run) && run.brushRows && b.alphaOnly && b.bilinear && !b.repeat && run.brushWalk.dy == 0 &&
           run.brushWalk.dx > 0 && b.width + 2 <= LevelBrush::kMaxColumns;
}

// False when no pixel of the run can take paint.
bool PrepareLevel(const StampRun& run, LevelBrush& L) {
    const ImageView& b = run.brush;
    const int w = b.width, hmax = b.height - 1;
    const int64_t fy = run.brushWalk.y - 32768, iy = fy >> 16;
    const int y0 = int(std::clamp<int64_t>(iy, 0, hmax)), y1 = int(std::clamp<int64_t>(iy + 1, 0, hmax));
    const RowExtent e0 = run.brushRows[y0], e1 = run.brushRows[y1];
    int f = w, l = -1;
    if (e0.first <= e0.last) f = std::min(f, e0.first), l = std::max(l, e0.last);
    if (e1.first <= e1.last) f = std::min(f, e1.first), l = std::max(l, e1.last);
    if (f > l) return false;
    L.fx0 = run.brushWalk.x - 32768;
    L.dx = run.brushWalk.dx;
    // Pixel i reaches [f, l] when ix + 1 >= f (always at the left edge) and ix <= l (always at
    // the right edge), ix = floor(fx / 65536).
    auto firstAtLeast = [&](int64_t t) -> int64_t {  // the first i with fx0 + i dx >= t
        if (L.fx0 >= t) return 0;
        // A float estimate, then made exact.
        int64_t i = int64_t(double(t - L.fx0) / double(L.dx));
        while (i > 0 && L.fx0 + (i - 1) * L.dx >= t) --i;
        while (L.fx0 + i * L.dx < t) ++i;
        return i;
    };
    const int64_t lo = f == 0 ? 0 : firstAtLeast(int64_t(f - 1) * 65536);
    const int64_t hi = l == w - 1 ? run.count : firstAtLeast(int64_t(l + 1) * 65536);
    L.lo = int(std::clamp<int64_t>(lo, 0, run.count));
    L.hi = int(std::clamp<int64_t>(hi, 0, run.count));
    if (L.lo >= L.hi) return false;
    const int64_t first = L.fx0 + L.lo * L.dx, last = L.fx0 + int64_t(L.hi + 8) * L.dx;
    L.fits32 = first > -(int64_t(1) << 30) && last < (int64_t(1) << 30);
    L.k0 = std::max(f - 2, -1), L.k1 = std::min(l + 2, w);
    // Only the columns the run's pixels read: their taps move one way along the run.
    auto tap = [&](int i) { return int(std::clamp<int64_t>((L.fx0 + int64_t(i) * L.dx) >> 16, L.k0, L.k1 - 1)); };
    const int from = tap(L.lo), to = tap(L.hi - 1) + 1;
    const uint16_t wy = uint16_t((fy >> 8) & 255);
    const uint8_t* r0 = b.data + int64_t(y0) * w;
    const uint8_t* r1 = b.data + int64_t(y1) * w;
    uint16_t* out = L.columns;  // out[k - k0] is C[k]
    const int k0 = L.k0;
    int k = from;
    for (; k <= to && k < 0; ++k) out[k - k0] = uint16_t(r0[0] * (256 - wy) + r1[0] * wy);
    const int inner = std::min(to, w - 1);
#if defined(__x86_64__)
    if (g_haveAvx2) k = ColumnsAvx2(r0, r1, wy, k, inner, out + (k - k0));
#endif
    for (; k <= inner; ++k) out[k - k0] = uint16_t(r0[k] * (256 - wy) + r1[k] * wy);
    for (; k <= to; ++k) out[k - k0] = uint16_t(r0[w - 1] * (256 - wy) + r1[w - 1] * wy);
    return true;
}

inline uint32_t LevelAlpha(const LevelBrush& L, int i) {
    const int64_t fx = L.fx0 + int64_t(i) * L.dx;
    const int ix = int(std::clamp<int64_t>(fx >> 16, L.k0, L.k1 - 1)) - L.k0;
    const uint32_t wx = uint32_t((fx >> 8) & 255);
    return (L.columns[ix] * (256 - wx) + L.columns[ix + 1] * wx + 32768) >> 16;
}

inline void BlendPixel(uint8_t* d, Rgba tint, uint32_t a) {
    BlendOver(d, {tint.r, tint.g, tint.b, uint8_t(a)});
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// rgb = lerp(d, s, a), and with 255 in the source's alpha lane a = sa + da (1 - sa): BlendOver.
__attribute__((target("avx2"))) inline __m256i BlendTint16(__m256i src, __m256i d16, __m256i a16, __m256i c255) {
    return Div255x16(
        _mm256_add_epi16(_mm256_mullo_epi16(src, a16), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a16))));
}

// Pixels [i, j) of a level dab, eight at a time: the samples gathered from the column values,
// times the tint's alpha, blended "over" with the tint's color; the same bytes as BlendOver.
__attribute__((target("avx2"))) int StampLevelAvx2(const LevelBrush& L, Rgba tint, uint8_t* dst, int i, int j) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i k0 = _mm256_set1_epi32(L.k0), kLast = _mm256_set1_epi32(L.k1 - 1);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF), byte = _mm256_set1_epi32(255);
    const __m256i w256 = _mm256_set1_epi32(256), half = _mm256_set1_epi32(32768);
    const __m256i tintA = _mm256_set1_epi32(tint.a), c255 = _mm256_set1_epi16(255);
    const __m256i src = _mm256_setr_epi16(tint.r, tint.g, tint.b, 255, tint.r, tint.g, tint.b, 255, tint.r, tint.g,
                                          tint.b, 255, tint.r, tint.g, tint.b, 255);
    const __m256i zero = _mm256_setzero_si256();
    const bool fullAlpha = tint.a == 255;
    // The walk in 32 bits: a trimmed run's taps lie within two texels of the brush.
    const int32_t dx = int32_t(L.dx);
    __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(int32_t(L.fx0 + int64_t(i) * L.dx)),
                                  _mm256_mullo_epi32(lane, _mm256_set1_epi32(dx)));
    const __m256i step = _mm256_set1_epi32(dx * 8);
    const int* columns = reinterpret_cast<const int*>(L.columns);
    for (; i < j; i += 8, fx = _mm256_add_epi32(fx, step)) {
        // The last block may be short: its lanes past j take no paint and touch no memory.
        const bool full = i + 8 <= j;
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(j - i), lane);
        __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(fx, 16), k0), kLast);
        ix = _mm256_sub_epi32(ix, k0);
        const __m256i pair = _mm256_i32gather_epi32(columns, ix, 2);  // C[ix] | C[ix + 1] << 16
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(fx, 8), byte);
        __m256i a = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(pair, low16), _mm256_sub_epi32(w256, wx)),
                                     _mm256_mullo_epi32(_mm256_srli_epi32(pair, 16), wx));
        a = _mm256_srli_epi32(_mm256_add_epi32(a, half), 16);
        if (!fullAlpha) {
            const __m256i p = _mm256_add_epi32(_mm256_mullo_epi32(a, tintA), _mm256_set1_epi32(128));
            a = _mm256_srli_epi32(_mm256_add_epi32(p, _mm256_srli_epi32(p, 8)), 8);
        }
        if (!full) a = _mm256_and_si256(a, keep);
        if (_mm256_testz_si256(a, a)) continue;
        // Each pixel's alpha in its four 16-bit channels, in the order unpacking gives pixels.
        const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(aa, aa), aHi = _mm256_unpackhi_epi32(aa, aa);
        int* p = reinterpret_cast<int*>(dst + int64_t(i) * 4);
        const __m256i d = full ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)) : _mm256_maskload_epi32(p, keep);
        const __m256i lo = BlendTint16(src, _mm256_unpacklo_epi8(d, zero), aLo, c255);
        const __m256i hi = BlendTint16(src, _mm256_unpackhi_epi8(d, zero), aHi, c255);
        const __m256i out = _mm256_packus_epi16(lo, hi);
        if (full)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
        else
            _mm256_maskstore_epi32(p, keep, out);
    }
    return j;
}
#endif

// ---- a turned (or mirrored) dab of an Alpha8, bilinear, clamped brush, nothing else in the
// source: eight samples at a time gathered from the brush, where all eight pixels' taps lie
// inside it (away from its clamped edges); other blocks are sampled one pixel at a time.
inline bool IsTurnedBrush(const StampRun& run) {
    const ImageView& b = run.brush;
    return BrushOnly(run) && run.brushRows && b.alphaOnly && b.bilinear && !b.repeat && b.width >= 4 &&
           b.height >= 2;
}

#if defined(__x86_64__)
// Pixels [i, j) along the walk; returns false (having drawn nothing) where the walk does not fit
// 32 bits.
__attribute__((target("avx2"))) bool StampTurnedAvx2(const StampRun& run, int i, int j) {
    const ImageView& b = run.brush;
    const Walk& w = run.brushWalk;
    const int64_t fx0 = w.x - 32768 + int64_t(i) * w.dx, fy0 = w.y - 32768 + int64_t(i) * w.dy;
    const int64_t fx1 = fx0 + int64_t(j - i + 8) * w.dx, fy1 = fy0 + int64_t(j - i + 8) * w.dy;
    constexpr int64_t kLimit = int64_t(1) << 30;
    for (int64_t v : {fx0, fy0, fx1, fy1})
        if (v <= -kLimit || v >= kLimit) return false;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i byte = _mm256_set1_epi32(255), w256 = _mm256_set1_epi32(256), half = _mm256_set1_epi32(32768);
    const __m256i tintA = _mm256_set1_epi32(run.tint.a), c255 = _mm256_set1_epi16(255);
    const Rgba tint = run.tint;
    const __m256i src = _mm256_setr_epi16(tint.r, tint.g, tint.b, 255, tint.r, tint.g, tint.b, 255, tint.r, tint.g,
                                          tint.b, 255, tint.r, tint.g, tint.b, 255);
    const __m256i zero = _mm256_setzero_si256();
    // Taps at columns x and x + 1 read as the top bytes of the word at x - 2, which stays inside
    // the row for 2 <= x <= width - 2; rows y and y + 1 for 0 <= y <= height - 2.
    const __m256i xMin = _mm256_set1_epi32(2), xMax = _mm256_set1_epi32(b.width - 2);
    const __m256i yMax = _mm256_set1_epi32(b.height - 2), width = _mm256_set1_epi32(b.width);
    const int dx = int(w.dx), dy = int(w.dy);
    __m256i fx = _mm256_add_epi32(_mm256_set1_epi32(int32_t(fx0)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dx)));
    __m256i fy = _mm256_add_epi32(_mm256_set1_epi32(int32_t(fy0)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dy)));
    const __m256i stepX = _mm256_set1_epi32(dx * 8), stepY = _mm256_set1_epi32(dy * 8);
    const int* base = reinterpret_cast<const int*>(b.data);
    const bool fullAlpha = tint.a == 255;
    for (; i < j; i += 8, fx = _mm256_add_epi32(fx, stepX), fy = _mm256_add_epi32(fy, stepY)) {
        const bool full = i + 8 <= j;
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(j - i), lane);
        const __m256i ix = _mm256_srai_epi32(fx, 16), iy = _mm256_srai_epi32(fy, 16);
        const __m256i outside = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(xMin, ix), _mm256_cmpgt_epi32(ix, xMax)),
            _mm256_or_si256(_mm256_cmpgt_epi32(zero, iy), _mm256_cmpgt_epi32(iy, yMax)));
        if (!_mm256_testz_si256(_mm256_and_si256(outside, keep), _mm256_and_si256(outside, keep))) {
            // Near the brush's edge: one pixel at a time, as the generic path samples.
            const int n = std::min(8, j - i);
            for (int k = 0; k < n; ++k) {
                const Rgba t = Sample(b, w.x + int64_t(i + k) * w.dx, w.y + int64_t(i + k) * w.dy);
                const uint32_t a = Mul8(t.a, tint.a);
                if (a) BlendOver(run.dst + int64_t(i + k) * 4, {tint.r, tint.g, tint.b, uint8_t(a)});
            }
            continue;
        }
        // Masked-off lanes read texel (2, 0), always inside the brush.
        const __m256i at = _mm256_blendv_epi8(
            _mm256_set1_epi32(0), _mm256_add_epi32(_mm256_mullo_epi32(iy, width), _mm256_sub_epi32(ix, xMin)), keep);
        const __m256i top = _mm256_i32gather_epi32(base, at, 1);
        const __m256i bottom = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, width), 1);
        const __m256i wx = _mm256_and_si256(_mm256_srli_epi32(fx, 8), byte);
        const __m256i wy = _mm256_and_si256(_mm256_srli_epi32(fy, 8), byte);
        const __m256i iwx = _mm256_sub_epi32(w256, wx);
        const __m256i lo = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(top, 16), byte), iwx),
                                            _mm256_mullo_epi32(_mm256_srli_epi32(top, 24), wx));
        const __m256i hi =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(bottom, 16), byte), iwx),
                             _mm256_mullo_epi32(_mm256_srli_epi32(bottom, 24), wx));
        __m256i a = _mm256_add_epi32(_mm256_mullo_epi32(lo, _mm256_sub_epi32(w256, wy)), _mm256_mullo_epi32(hi, wy));
        a = _mm256_srli_epi32(_mm256_add_epi32(a, half), 16);
        if (!fullAlpha) {
            const __m256i p = _mm256_add_epi32(_mm256_mullo_epi32(a, tintA), _mm256_set1_epi32(128));
            a = _mm256_srli_epi32(_mm256_add_epi32(p, _mm256_srli_epi32(p, 8)), 8);
        }
        if (!full) a = _mm256_and_si256(a, keep);
        if (_mm256_testz_si256(a, a)) continue;
        const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(aa, aa), aHi = _mm256_unpackhi_epi32(aa, aa);
        int* p = reinterpret_cast<int*>(run.dst + int64_t(i) * 4);
        const __m256i d = full ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)) : _mm256_maskload_epi32(p, keep);
        const __m256i out = _mm256_packus_epi16(BlendTint16(src, _mm256_unpacklo_epi8(d, zero), aLo, c255),
                                                BlendTint16(src, _mm256_unpackhi_epi8(d, zero), aHi, c255));
        if (full)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
        else
            _mm256_maskstore_epi32(p, keep, out);
    }
    return true;
}
#endif

void StampLevel(const StampRun& run, const LevelBrush& L, int i, int j) {
#if defined(__x86_64__)
    if (g_haveAvx2 && L.fits32) i = StampLevelAvx2(L, run.tint, run.dst, i, j);
#endif
    for (; i < j; ++i) {
        uint32_t a = LevelAlpha(L, i);
        if (run.tint.a != 255) a = Mul8(a, run.tint.a);
        if (a) BlendPixel(run.dst + int64_t(i) * 4, run.tint, a);
    }
}

}  // namespace

void Stamp(const StampRun& run) {
    uint8_t* d = run.dst;
    const uint8_t* ids = run.ids;
    const uint8_t clip = run.clip;
    // A solid, opaque stamp replaces pixels outright (the fill), and a solid stamp over a pattern
    // laid out texel for texel blends pattern rows (the pattern fill): both work on the runs of
    // pixels inside the region, whole rows at a time.
    const bool solidFill = run.solidBrush && !run.pattern && !run.paper && run.tint.a == 255;
    const bool patternFill = run.solidBrush && run.pattern && !run.paper && !run.pattern->bilinear &&
                             !run.pattern->alphaOnly && run.patternWalk.dx == 65536 &&
                             run.patternWalk.dy == 0;
    if (solidFill || patternFill) {
        const ImageView* p = run.pattern;
        const uint8_t* prow =
            patternFill ? p->data + int64_t(Index(run.patternWalk.y >> 16, p->height, true)) * p->width * 4
                        : nullptr;
        const int col0 = patternFill ? Index(run.patternWalk.x >> 16, p->width, true) : 0;
        int i = 0;
        while (i < run.count) {
            if (ids)
                while (i < run.count && ids[i] != clip) ++i;
            int j = i;
            if (ids)
                while (j < run.count && ids[j] == clip) ++j;
            else
                j = run.count;
            if (j > i) {
                if (solidFill) {
                    FillRow(d + int64_t(i) * 4, j - i, run.tint);
                } else {
                    int col = int((int64_t(col0) + i) % p->width);
                    for (int k = i; k < j;) {
                        int len = std::min(j - k, p->width - col);
                        BlendRow(d + int64_t(k) * 4, prow + int64_t(col) * 4, len, run.tint);
                        k += len;
                        col = 0;
                    }
                }
            }
            i = j;
        }
        return;
    }
    if (IsLevelBrush(run)) {
        LevelBrush L;
        if (PrepareLevel(run, L)) ForClipRuns(run, L.lo, L.hi, [&](int i, int j) { StampLevel(run, L, i, j); });
        return;
    }
    int lo, hi;
    TrimToBrush(run, lo, hi);
#if defined(__x86_64__)
    const bool turned = g_haveAvx2 && IsTurnedBrush(run);
#else
    const bool turned = false;
#endif
    ForClipRuns(run, lo, hi, [&](int i, int j) {
#if defined(__x86_64__)
        if (turned && StampTurnedAvx2(run, i, j)) return;
#endif
        alignas(32) uint32_t src[kChunk];
        for (int k = i; k < j; k += kChunk) {
            const int n = std::min(kChunk, j - k);
            const Rgba tint = SourceRow(run, k, n, src);
            BlendRow(d + int64_t(k) * 4, reinterpret_cast<const uint8_t*>(src), n, tint);
        }
    });
}

void Erase(const StampRun& run) {
    uint8_t* d = run.dst;
    if (IsLevelBrush(run)) {
        LevelBrush L;
        if (PrepareLevel(run, L))
            ForClipRuns(run, L.lo, L.hi, [&](int i, int j) {
                for (int k = i; k < j; ++k)
                    if (const uint32_t a = Mul8(LevelAlpha(L, k), run.tint.a)) ErasePixel(d + int64_t(k) * 4, a);
            });
        return;
    }
    int lo, hi;
    TrimToBrush(run, lo, hi);
    ForClipRuns(run, lo, hi, [&](int i, int j) {
        alignas(32) uint32_t src[kChunk];
        for (int k = i; k < j; k += kChunk) {
            const int n = std::min(kChunk, j - k);
            const Rgba tint = SourceRow(run, k, n, src);
            for (int m = 0; m < n; ++m) {
                const uint32_t a = Mul8(src[m] >> 24, tint.a);
                if (a) ErasePixel(d + int64_t(k + m) * 4, a);
            }
        }
    });
}

void StampEachPixel(const StampRun& run) {
    for (int i = 0; i < run.count; ++i) {
        if (run.ids && run.ids[i] != run.clip) continue;
        Rgba s = SourceAt(run, i);
        if (s.a == 0) continue;
        BlendOver(run.dst + int64_t(i) * 4, s);
    }
}

void EraseEachPixel(const StampRun& run) {
    for (int i = 0; i < run.count; ++i) {
        if (run.ids && run.ids[i] != run.clip) continue;
        uint32_t a = SourceAt(run, i).a;
        if (a) ErasePixel(run.dst + int64_t(i) * 4, a);
    }
}

void BrushExtents(const ImageView& image, RowExtent* rows) {
    const int stride = image.alphaOnly ? 1 : 4, alpha = image.alphaOnly ? 0 : 3;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* r = image.data + int64_t(y) * image.width * stride + alpha;
        int first = 0, last = image.width - 1;
        while (first <= last && r[int64_t(first) * stride] == 0) ++first;
        while (last >= first && r[int64_t(last) * stride] == 0) --last;
        rows[y] = {first, last};
    }
}

void FillRow(uint8_t* dst, int count, Rgba c) {
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    uint32_t v;
    std::memcpy(&v, px, 4);
    for (int i = 0; i < count; ++i) std::memcpy(dst + int64_t(i) * 4, &v, 4);
}

void LoadRow(uint8_t* dst, int count, const ImageView& image, Walk w) {
    // Texel for texel at texel centres: a straight copy, whatever the filter.
    if (!image.alphaOnly && w.dx == 65536 && w.dy == 0 && (w.x & 0xFFFF) == 32768 &&
        (w.y & 0xFFFF) == 32768) {
        int64_t tx = w.x >> 16, ty = w.y >> 16;
        if (tx >= 0 && ty >= 0 && ty < image.height && tx + count <= image.width) {
            const uint8_t* src = image.data + (ty * image.width + tx) * 4;
            std::memcpy(dst, src, size_t(count) * 4);
            return;
        }
    }
    for (int i = 0; i < count; ++i) Put(dst + int64_t(i) * 4, Sample(image, w.x + i * w.dx, w.y + i * w.dy));
}

}  // namespace Pigmo::Minigames::Coloring::SpanKernels
