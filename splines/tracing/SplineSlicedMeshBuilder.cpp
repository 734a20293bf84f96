#include "splines/tracing/SplineSlicedMeshBuilder.h"

#include <algorithm>

#include "splines/core/SplineMath.h"

namespace Tavo::Game::LearnWrite {

using Engine::Vector2;
using Engine::Vector3;

namespace {

using Splines::Core::TavoSplineGeometry;

// The five rows of a strip side by side, one row a lane, in two 4-lane halves (lanes 5-7 repeat
// the centre row so they stay finite). Every operation is the scalar one lane by lane, so each
// row's points are exactly those the geometry's own sampling gives.
using F4 = float __attribute__((vector_size(16)));
using M4 = int __attribute__((vector_size(16)));
constexpr int kRows = 5, kCentre = 2, kLanes = 8;

struct Lanes {
    F4 h[2];
    // Lanes are written by value: a reference to a vector element is a GNU extension clang rejects.
    void Set(int lane, float v) { h[lane >> 2][lane & 3] = v; }
    float operator[](int lane) const { return h[lane >> 2][lane & 3]; }
};
inline Lanes operator+(const Lanes& a, const Lanes& b) { return {{a.h[0] + b.h[0], a.h[1] + b.h[1]}}; }
inline Lanes operator-(const Lanes& a, const Lanes& b) { return {{a.h[0] - b.h[0], a.h[1] - b.h[1]}}; }
inline Lanes operator*(const Lanes& a, F4 u) { return {{a.h[0] * u, a.h[1] * u}}; }

struct RowPoint {
    Lanes x, y, z;
};

// Vector3::LerpUnclamped, lane by lane.
inline RowPoint Lerp(const RowPoint& a, const RowPoint& b, F4 u) {
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

inline Lanes Select(const M4 (&mask)[2], const Lanes& yes, const Lanes& no) {
    return {{mask[0] ? yes.h[0] : no.h[0], mask[1] ? yes.h[1] : no.h[1]}};
}

// One segment's five Bezier curves.
struct RowCurves {
    RowPoint p1, p2, p3, p4;
    M4 straight[2];  // all ones where the row's curve is straight
    bool anyStraight = false, allStraight = false;

    void Set(int lane, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const Vector3* src[4] = {&a, &b, &c, &d};
        RowPoint* dst[4] = {&p1, &p2, &p3, &p4};
        for (int i = 0; i < 4; ++i)
            dst[i]->x.Set(lane, src[i]->x), dst[i]->y.Set(lane, src[i]->y), dst[i]->z.Set(lane, src[i]->z);
        straight[lane >> 2][lane & 3] =
            Splines::Core::SamePoint(a, b) && Splines::Core::SamePoint(c, d) ? -1 : 0;
    }
    void CopyLane(int to, int from) {
        for (RowPoint* p : {&p1, &p2, &p3, &p4})
            p->x.Set(to, p->x[from]), p->y.Set(to, p->y[from]), p->z.Set(to, p->z[from]);
        straight[to >> 2][to & 3] = straight[from >> 2][from & 3];
    }

    // De Casteljau (or the chord for a straight row) at u, as the curve's own evaluation.
    RowPoint At(float t) const {
        const F4 u = {t, t, t, t};
        RowPoint line;
        if (anyStraight) {
            line = {p1.x + (p4.x - p1.x) * u, p1.y + (p4.y - p1.y) * u, p1.z + (p4.z - p1.z) * u};
            if (allStraight) return line;
        }
        RowPoint a = Lerp(p1, p2, u), b = Lerp(p2, p3, u), c = Lerp(p3, p4, u);
        RowPoint r = Lerp(Lerp(a, b, u), Lerp(b, c, u), u);
        if (anyStraight)
            r = {Select(straight, line.x, r.x), Select(straight, line.y, r.y), Select(straight, line.z, r.z)};
        return r;
    }
};

float Clamp01(float u) { return u < 0 ? 0.0f : (u > 1 ? 1.0f : u); }

// A span's sample parameters, as the curve's GetPoints overloads make them: `Intervals` + 1
// samples (none for a whole segment at a negative detail), sample k at `SpanU`.
int Intervals(const StripSpan& s, int detail) {
    if (s.whole) return detail;
    int n = Splines::Core::TruncToInt((s.finishU - s.startU) * float(detail));
    return n < 2 ? 1 : n;
}
float SpanU(const StripSpan& s, int k, int n) {
    if (s.whole) return Clamp01(float(k) / float(n));
    const float span = s.finishU - s.startU;
    return Clamp01(s.startU + span * float(k) / float(n));
}

// The segments GetDrawRange visits for [min, max], in order.
void RangeSpans(const TavoSplineGeometry& g, float min, float max, std::vector<StripSpan>& out) {
    out.clear();
    Splines::Core::SplineLocation s = g.GetLocation(min), e = g.GetLocation(max);
    if (s.index == e.index) {
        out.push_back({s.index, false, s.u, e.u});
        return;
    }
    out.push_back({s.index, false, s.u, 1});
    for (int i = s.index + 1; i < e.index; ++i) out.push_back({i, true, 0, 1});
    out.push_back({e.index, false, 0, e.u});
}

}  // namespace

Engine::Rect GetUVRect(const Engine::Sprite& sprite) { return sprite.uvRect(); }

bool SplineSlicedMeshBuilder::Build(const Splines::Core::TavoSplineGeometry& geometry,
                                    SplineMeshCache& result, const Engine::Sprite& sprite,
                                    Tavo::Core::RangeFloat curveRange, Engine::Color color, float width,
                                    float spriteScale) {
    if (geometry.count() < 2) {
        result.Clear();
        return true;
    }
    bool sound = true;
    for (int i = 0; i + 1 < geometry.count(); ++i)
        if (Splines::Core::SamePoint(geometry.points[size_t(i)].position,
                                     geometry.points[size_t(i) + 1].position))
            sound = false;

    const Engine::Rect rect = sprite.rect();
    const float rw = rect.width, rh = rect.height, ppu = sprite.pixelsPerUnit();
    const Engine::Vector4 border = sprite.border();
    const float bl = border.x, bb = border.y, br = border.z, bt = border.w;
    const Engine::Rect uv = GetUVRect(sprite);
    const float xMin = uv.xMin(), xMax = uv.xMax(), yMin = uv.yMin(), yMax = uv.yMax(), uh = uv.height,
                uw = uv.width;

    const float h = width / 2;
    const float tb = std::min(bt * spriteScale / ppu, h);
    const float bbw = std::min(bb * spriteScale / ppu, h);
    const float sh = rh * spriteScale / ppu;
    _textureYCoords[0] = yMax;
    _textureYCoords[1] = sh > 0 ? yMax - tb * uh / sh : yMax;
    _textureYCoords[2] = (yMin + yMax) / 2;
    _textureYCoords[3] = sh > 0 ? yMin + bbw * uh / sh : yMin;
    _textureYCoords[4] = yMin;

    // Row offsets from the centre line: edge, border, centre, border, edge.
    const float offsets[kRows] = {h, h - tb, 0, -(h - bbw), -h};
    const Vector3 up{0, 0, -1};
    const int detail = geometry.detail;
    const float rangeMin = curveRange.min, rangeMax = curveRange.max;
    RangeSpans(geometry, rangeMin, rangeMax, _spans);
    size_t n = 0;
    for (const StripSpan& span : _spans) {
        const int intervals = Intervals(span, detail);
        if (intervals >= 0) n += size_t(intervals) + 1;
    }

    const float cs = bl * spriteScale / ppu, ce = br * spriteScale / ppu;
    const Vector3 ts = geometry.GetPointInfo(rangeMin).tangent.Normalized();
    const Vector3 te = geometry.GetPointInfo(rangeMax).tangent.Normalized();
    const float spriteWidth = rw * spriteScale / ppu;
    const float x0 = spriteWidth > 0 ? xMin + cs * uw / spriteWidth : xMin;
    const float x1 = spriteWidth > 0 ? xMax - ce * uw / spriteWidth : xMax;

    result.Clear();
    if (n == 0) return sound;
    // Cross-sections 1..n are the samples, 0 and n + 1 the caps.
    const size_t vertexCount = kRows * (n + 2);
    SplineMeshCache::VertexLists lists = result.ResizeVertices(vertexCount);
    Vector3* section = lists.positions + kRows;
    RowCurves curves;
    int normalIndex = -1;
    Vector3 normalA, normalB;
    for (const StripSpan& span : _spans) {
        const int intervals = Intervals(span, detail);
        if (intervals < 0) continue;
        // The segment's centre curve and its four offset curves, as GetBezierCurveInfo and
        // GetBezierCurveOffsetInfo make them; each point's normal is found once.
        const int index = span.index;
        const Splines::Core::TavoSplinePoint& a = geometry.GetPoint(index);
        const Splines::Core::TavoSplinePoint& b = geometry.GetPoint(index + 1);
        const Vector3 front = geometry.GetFrontDirection(index), back = geometry.GetBackDirection(index + 1);
        normalA = normalIndex == index ? normalB : geometry.GetNormal(index, up);
        normalB = geometry.GetNormal(index + 1, up);
        normalIndex = index + 1;
        const bool coincident = Splines::Core::SamePoint(a.position, b.position);
        const float chord = coincident ? 0.0f : (a.position - b.position).Magnitude();
        for (int r = 0; r < kRows; ++r) {
            if (r == kCentre) {
                curves.Set(r, a.position, a.position + front, b.position + back, b.position);
                continue;
            }
            const float offset = offsets[r];
            const float wA = offset > 0 ? a.widthLeft : a.widthRight;
            const float wB = offset > 0 ? b.widthLeft : b.widthRight;
            const Vector3 p1 = a.position + normalA * wA * offset;
            const Vector3 p4 = b.position + normalB * wB * offset;
            const float k = coincident ? 1.0f : (p1 - p4).Magnitude() / chord;
            curves.Set(r, p1, p1 + front * k, p4 + back * k, p4);
        }
        for (int lane = kRows; lane < kLanes; ++lane) curves.CopyLane(lane, kCentre);
        int straightRows = 0;
        for (int r = 0; r < kRows; ++r) straightRows += curves.straight[r >> 2][r & 3] ? 1 : 0;
        curves.anyStraight = straightRows > 0;
        curves.allStraight = straightRows == kRows;

        for (int k = 0; k <= intervals; ++k) {
            const RowPoint p = curves.At(SpanU(span, k, intervals));
            for (int r = 0; r < kRows; ++r) section[r] = {p.x[r], p.y[r], p.z[r]};
            section += kRows;
        }
    }

    // The caps: the first and last sample's cross-sections moved along the stroke.
    Vector3* positions = lists.positions;
    const Vector3 startShift = ts * -cs, endShift = te * ce;
    for (int r = 0; r < kRows; ++r) {
        positions[r] = positions[kRows + r] + startShift;
        positions[kRows * (n + 1) + size_t(r)] = positions[kRows * n + size_t(r)] + endShift;
    }
    for (size_t k = 0; k < n + 2; ++k) {
        float u;
        if (k == 0)
            u = xMin;
        else if (k == n + 1)
            u = xMax;
        else {
            const size_t sample = k - 1;
            float t = n > 1 ? std::clamp(float(sample) / float(n - 1), 0.0f, 1.0f) : 0.0f;
            u = x0 + (x1 - x0) * t;
        }
        for (int r = 0; r < kRows; ++r) lists.uvs[kRows * k + size_t(r)] = {u, _textureYCoords[r]};
    }
    std::fill(lists.colors, lists.colors + vertexCount, color);
    result.BuildGridIndices(5, int(n) + 2);
    return sound;
}

}  // namespace Tavo::Game::LearnWrite
