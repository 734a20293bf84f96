/*
 * Pins down how a spline geometry turns a list of points into curves, progress values, sampled
 * vertices and side offsets. Short strokes are built by hand through two small helpers, so the
 * expected numbers follow from the point coordinates. Index wrapping and handle rules come first
 * because the rest builds on them: a progress value selects a segment and a local u, and the curve
 * of that segment then gives the position. Several tests pass one output vector to many calls in a
 * row, so their size checks also show that a call replaces the old contents.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "splines/core/TavoSplineGeometry.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector3;
using SplineTests::Near;
using SplineTests::Window;
using namespace Tavo::Splines::Core;
using Type = TavoSplinePointType;

namespace {

// Both widths are 1, so an offset equals a distance unless a test changes a width. The handles
// default to zero and matter only for types that read them.
TavoSplinePoint P(Vector3 pos, Type type = Type::None, Vector3 next = {}, Vector3 prev = {}) {
    TavoSplinePoint p;
    p.position = pos;
    p.type = type;
    p.nextDirection = next;
    p.prevDirection = prev;
    p.widthLeft = 1;
    p.widthRight = 1;
    return p;
}

TavoSplineGeometry Geometry(std::vector<TavoSplinePoint> pts, bool loop = false) {
    TavoSplineGeometry g;
    g.points = std::move(pts);
    g.loop = loop;
    return g;
}

// Three points make two segments when open and three when looped. An open geometry clamps the
// index to its ends, while a loop wraps it: 4 becomes 1 and -1 becomes 2.
TEST(TavoSplineGeometry, WrappedPointsAndSegments) {
    TavoSplineGeometry g = Geometry({P({0, 0, 0}), P({1, 0, 0}), P({2, 0, 0})});
    EXPECT_EQ(g.SegmentCount(), 2);
    EXPECT_EQ(g.GetPoint(-1).position, Vector3(0, 0, 0));
    EXPECT_EQ(g.GetPoint(7).position, Vector3(2, 0, 0));
    g.loop = true;
    EXPECT_EQ(g.SegmentCount(), 3);
    EXPECT_EQ(g.GetPoint(-1).position, Vector3(2, 0, 0));
    EXPECT_EQ(g.GetPoint(4).position, Vector3(1, 0, 0));
    // The closing segment runs from the last point back to point 0.
    EXPECT_EQ(g.GetBezierCurveInfo(2).pointBase1(), Vector3(2, 0, 0));
    EXPECT_EQ(g.GetBezierCurveInfo(2).pointBase2(), Vector3(0, 0, 0));

    // With no points there is nothing to clamp to and no count to wrap by, so both the open and
    // the looped case must throw out_of_range.
    TavoSplineGeometry empty;
    EXPECT_THROW(empty.GetPoint(0), std::out_of_range);
    EXPECT_THROW(empty.GetPointInfo(0.5f), std::out_of_range);
    empty.loop = true;
    EXPECT_THROW(empty.GetBezierCurveInfo(0), std::out_of_range);
}

TEST(TavoSplineGeometry, HandlesPerPointType) {
    // For an inner Spline point the handle is (next - previous) * tension. Here (4, 0, 0) gives
    // (1, 0, 0), so the default tension is 0.25, and the back handle is the negated front one.
    TavoSplineGeometry g = Geometry({P({0, 0, 0}), P({2, 1, 0}, Type::Spline), P({4, 0, 0})});
    EXPECT_TRUE(Near(g.GetFrontDirection(1), {1, 0, 0}));
    EXPECT_TRUE(Near(g.GetBackDirection(1), {-1, 0, 0}));
    // An open spline's end point of type Spline takes (neighbour - itself) * tension.
    g.points[0].type = Type::Spline;
    // The neighbour difference (2, 1, 0) times 0.25.
    EXPECT_TRUE(Near(g.GetFrontDirection(0), {0.5f, 0.25f, 0}));
    EXPECT_TRUE(Near(g.GetBackDirection(0), {-0.5f, -0.25f, 0}));

    g.points[1] = P({2, 1, 0}, Type::SymmetryBezier, {1, 1, 0}, {5, 5, 5});
    EXPECT_EQ(g.GetBackDirection(1), Vector3(-1, -1, 0));  // prevDirection ignored
    g.points[1].type = Type::FreeBezier;
    EXPECT_EQ(g.GetBackDirection(1), Vector3(5, 5, 5));
    for (Type t : {Type::None, Type::Line}) {
        g.points[1].type = t;
        EXPECT_EQ(g.GetFrontDirection(1), Vector3());
        EXPECT_EQ(g.GetNormal(1, {0, 0, -1}), Vector3());  // offsets pass through the point
    }
    // With the neighbours at (0, 0, 0) and (4, 0, 0) the tangent runs along +x, and cross(tangent,
    // up) with up (0, 0, -1) gives +y. The offset tests below depend on this sign.
    g.points[1].type = Type::Spline;
    EXPECT_TRUE(Near(g.GetNormal(1, {0, 0, -1}), {0, 1, 0}));
}

TEST(TavoSplineGeometry, ProgressMapping) {
    TavoSplineGeometry g = Geometry({P({0, 0, 0}), P({1, 0, 0}), P({2, 0, 0})});
    struct Case {
        float u;
        int index;
        float local;
    };
    // Progress is scaled by the two segments and then split into index and rest: 0.75 becomes 1.5,
    // so index 1 and local 0.5. At 1 the index stays on the last segment with local 1, and beyond
    // it local u grows past 1. Slightly negative values keep index 0 with a negative local u,
    // where rounding down would give -1.
    const Case cases[] = {{0.75f, 1, 0.5f}, {1, 1, 1}, {0, 0, 0}, {-0.025f, 0, -0.05f}, {1.25f, 1, 1.5f}};
    for (const Case& c : cases) {
        SplineLocation l = g.GetLocation(c.u);
        EXPECT_EQ(l.index, c.index) << c.u;
        EXPECT_NEAR(l.u, c.local, 1e-6) << c.u;
    }
    // The inverse mapping: (1 + 0.5) / 2 segments.
    EXPECT_FLOAT_EQ(g.GetLocationU({1, 0.5f}), 0.75f);
    EXPECT_EQ(g.GetLocation(std::nanf("")).index, 0);  // never an undefined conversion

    // Twenty segments: a window start of -0.05 lands on the segment behind point 0.
    std::vector<TavoSplinePoint> many;
    for (int i = 0; i <= 20; ++i) many.push_back(P({float(i), 0, 0}));
    // -0.05 * 20 reaches a whole segment, -1, unlike the -0.05 of a segment in the table above.
    EXPECT_EQ(Geometry(many).GetLocation(-0.05f).index, -1);

    TavoSplinePointInfo info = g.GetPointInfo(0.75f);
    EXPECT_TRUE(Near(info.position, {1.5f, 0, 0}));
    EXPECT_TRUE(Near(info.tangent, {1, 0, 0}));
}

TEST(TavoSplineGeometry, WholeAndRangeSampling) {
    TavoSplineGeometry g =
        Geometry({P({0, 0, 0}), P({1, 0, 0}, Type::Spline), P({2, 1, 0}), P({3, 1, 0}), P({4, 0, 0})});
    // The stale entry must be gone after the first call, or the size would be 133.
    std::vector<Vector3> v{{9, 9, 9}};
    g.GetDrawVertices(v, 32);
    EXPECT_EQ(v.size(), 132u);  // 4 segments of 33, joints twice
    EXPECT_EQ(v[32], v[33]);
    std::vector<TavoSplinePointInfo> infos;
    g.GetDrawVertices(infos, 4);
    // Detail 4 means four steps and five samples per segment, so 4 * 5. Samples 4 and 5 are the
    // same joint, seen from both sides.
    ASSERT_EQ(infos.size(), 20u);
    EXPECT_EQ(infos[0].position, v[0]);
    EXPECT_EQ(infos[4].position, infos[5].position);

    // Inside one segment: from s.u to e.u only. (Segment 1, 0.25..0.75 at detail 32: 16 steps.)
    g.GetDrawVertices(v, Window{1.25f / 4, 1.75f / 4}, 32);
    ASSERT_EQ(v.size(), 17u);
    EXPECT_EQ(v.front(), g.GetBezierCurveInfo(1).Position(0.25f));
    EXPECT_EQ(v.back(), g.GetBezierCurveInfo(1).Position(0.75f));

    // Over three segments: the tail of the first, the whole second, the head of the third.
    g.GetDrawVertices(v, Window{0.5f / 4, 2.5f / 4}, 32);
    // Local u runs from 0.5 in segment 0 to 0.5 in segment 2. Each half segment takes 16 steps and
    // so 17 samples, and index 17 is the first sample of the whole segment between them.
    ASSERT_EQ(v.size(), 17u + 33u + 17u);
    EXPECT_EQ(v.front(), g.GetBezierCurveInfo(0).Position(0.5f));
    EXPECT_EQ(v[17], g.GetBezierCurveInfo(1).Position(0));
    EXPECT_EQ(v.back(), g.GetBezierCurveInfo(2).Position(0.5f));

    // An empty range still yields its two ends.
    g.GetDrawVertices(v, Window{0.5f, 0.5f}, 32);
    EXPECT_EQ(v.size(), 2u);

    // Starts one entry too long, so the call has to shrink the list to the segment count.
    std::vector<BezierCurve> curves(5);
    g.GetCurves(curves);
    EXPECT_EQ(curves.size(), 4u);
    g.GetSplinePoints(v);
    EXPECT_EQ(v.size(), 5u);
}

TEST(TavoSplineGeometry, SideOffsets) {
    // A straight stroke along +x with up (0, 0, -1): positive offsets go to +y, scaled by
    // widthLeft; negative ones by widthRight; offset 0 counts as "right".
    TavoSplinePoint a = P({0, 0, 0}, Type::SymmetryBezier, {1, 0, 0});
    TavoSplinePoint b = P({4, 0, 0}, Type::SymmetryBezier, {1, 0, 0});
    a.widthLeft = 2;
    b.widthRight = 3;
    TavoSplineGeometry g = Geometry({a, b});
    BezierCurve left = g.GetBezierCurveOffsetInfo(0, {0, 0, -1}, 0.5f);
    // The width of each end scales its own offset: 0.5 * 2 at the first point and 0.5 * 1 at the
    // second, so the curve narrows along the stroke.
    EXPECT_TRUE(Near(left.pointBase1(), {0, 1, 0}));
    EXPECT_TRUE(Near(left.pointBase2(), {4, 0.5f, 0}));
    BezierCurve right = g.GetBezierCurveOffsetInfo(0, {0, 0, -1}, -0.5f);
    // A negative offset reads widthRight instead: -0.5 * 3.
    EXPECT_TRUE(Near(right.pointBase2(), {4, -1.5f, 0}));

    std::vector<Vector3> v;
    g.GetDrawOffsetVertices(v, {0, 0, -1}, 0.5f, 4);
    EXPECT_EQ(v.size(), 5u);
    // Half of the single segment at detail 4 is two steps, hence three samples.
    g.GetDrawOffsetVertices(v, {0, 0, -1}, Window{0, 0.5f}, 0.5f, 4);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_TRUE(Near(v.front(), {0, 1, 0}));
    g.GetDrawStableOffsetVertices(v, {0, 0, -1}, 1, 4);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(Near(v.back(), {4, 1, 0}));

    // Coincident neighbours have no chord ratio; the offset curve keeps the handles instead of
    // turning into NaN.
    TavoSplineGeometry same = Geometry({a, P({0, 0, 0}, Type::SymmetryBezier, {0, 1, 0})});
    BezierCurve c = same.GetBezierCurveOffsetInfo(0, {0, 0, -1}, 0.5f);
    for (float u : {0.0f, 0.5f, 1.0f}) {
        Vector3 p = c.Position(u);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << u;
    }
}

TEST(TavoSplineGeometry, EditingAids) {
    TavoSplineGeometry g = Geometry({P({0, 0, 0}), P({4, 0, 0}), P({4, 4, 0})});
    // The first argument only chooses the place, and the second is the point that gets stored. (2,
    // -1, 0) lies nearest to the edge from point 0 to point 1, so the new point becomes index 1.
    g.InsertPoint({2, -1, 0}, P({2, 0, 0}));
    ASSERT_EQ(g.count(), 4);
    EXPECT_EQ(g.points[1].position, Vector3(2, 0, 0));
    g.InsertPoint({4, 9, 0}, P({4, 8, 0}));  // beyond the end: appended
    EXPECT_EQ(g.points.back().position, Vector3(4, 8, 0));

    TavoSplineGeometry s = Geometry({P({0, 0, 0}), P({2, 0, 0}, Type::Line), P({4, 2, 0})});
    // Switching to Spline also writes the computed handles into the point: (4, 2, 0) * 0.25 and
    // its negative. The position must not change.
    s.SwitchType(1);
    EXPECT_EQ(s.points[1].type, Type::Spline);
    EXPECT_TRUE(Near(s.points[1].nextDirection, {1, 0.5f, 0}));
    EXPECT_TRUE(Near(s.points[1].prevDirection, {-1, -0.5f, 0}));
    EXPECT_EQ(s.points[1].position, Vector3(2, 0, 0));

    // The four types after None form a cycle that does not lead back to None. A value outside the
    // enum falls back to None.
    const std::pair<Type, Type> next[] = {
        {Type::None, Type::Spline},           {Type::Line, Type::Spline},
        {Type::Spline, Type::SymmetryBezier}, {Type::SymmetryBezier, Type::FreeBezier},
        {Type::FreeBezier, Type::Line},       {Type(9), Type::None}};
    for (auto [from, to] : next) EXPECT_EQ(TavoSplineGeometry::GetNextType(from), to);
}

}  // namespace
