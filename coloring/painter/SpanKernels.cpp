#include "coloring/painter/SpanKernels.h"

#include <algorithm>
#include <cstring>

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
        while (i < hi && ids[i] != clip) ++i;
        int j = i;
        while (j < hi && ids[j] == clip) ++j;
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
    int lo, hi;
    TrimToBrush(run, lo, hi);
    ForClipRuns(run, lo, hi, [&](int i, int j) {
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
