#include <vector>

#include <gtest/gtest.h>

#include "splines/core/Curve.h"
#include "splines/core/PolyLength.h"
#include "splines/core/TavoEdge.h"
#include "splines/core/TavoPoly.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector2;
using Engine::Vector3;
using SplineTests::Near;
using namespace Tavo::Splines::Core;

namespace {

TEST(TavoPoly, WrappedAccess) {
    TavoPoly poly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(TavoPolyExtension::GetPoint(poly, -1), Vector3(0, 0, 0));
    EXPECT_EQ(TavoPolyExtension::GetPoint(poly, 5), Vector3(2, 0, 0));
    poly.loop = true;
    EXPECT_EQ(TavoPolyExtension::GetPoint(poly, -1), Vector3(2, 0, 0));
    EXPECT_EQ(TavoPolyExtension::GetPoint(poly, 4), Vector3(1, 0, 0));
    EXPECT_THROW(poly[3], std::out_of_range);
}

TEST(TavoPoly, NearestEdge) {
    TavoPoly poly({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    float u = -1;
    Vector3 p;
    // Equal distance to edges 0 and 1: the earlier edge wins.
    EXPECT_EQ(TavoPolyExtension::GetProjectionEdgeIndex(poly, {1, 1, 0}, u, p), 0);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_EQ(p, Vector3(1, 0, 0));
    // Beyond the last point of an open poly: count.
    EXPECT_EQ(TavoPolyExtension::GetProjectionEdgeIndex(poly, {2, 5, 0}, u, p), 3);
    EXPECT_EQ(p, Vector3(2, 2, 0));
    EXPECT_FLOAT_EQ(u, 1.0f);

    // A loop of 4 points has a closing edge from point 3 to point 0.
    TavoPoly square({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    square.loop = true;
    EXPECT_EQ(TavoPolyExtension::GetProjectionEdgeIndex(square, {-1, 1, 0}), 3);
    // No edge at all.
    TavoPoly single({{1, 1, 1}});
    // g++ 12 at -O2 sees the edge loop read point 1 of this one-point poly, though the loop runs
    // no edge; the warning is off for this call only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    EXPECT_EQ(TavoPolyExtension::GetProjectionEdgeIndex(single, {0, 0, 0}, u, p), 1);
#pragma GCC diagnostic pop
    EXPECT_EQ(u, 0);
    EXPECT_EQ(p, Vector3());
}

TEST(TavoEdge, ProjectionAndCrossings) {
    EXPECT_FLOAT_EQ(TavoEdge::Projection({0, 0, 0}, {2, 0, 0}, {3, 1, 0}), 1.5f);  // not clamped
    EXPECT_EQ(TavoEdge({0, 0, 0}, {2, 0, 0}).Lerp(1.5f), Vector3(2, 0, 0));        // clamped
    EXPECT_FLOAT_EQ(TavoEdge({0, 0, 0}, {3, 4, 0}).Length(), 5.0f);
    EXPECT_FLOAT_EQ(TavoEdge::CrossY(1, 3, 2.5f), 0.75f);
    EXPECT_TRUE(TavoRange::Include(0, 1, 1));
    EXPECT_FLOAT_EQ(TavoRange::Cross(2, 4, 3), 0.5f);

    Vector2 hit{9, 9};
    EXPECT_TRUE(TavoEdge::CrossUv({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit, Vector2(0.5f, 0.5f));
    EXPECT_FALSE(TavoEdge::CrossUv({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, hit));  // parallel
    EXPECT_EQ(hit, Vector2(0, 0));
    EXPECT_FALSE(TavoEdge::CrossUv({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, hit));  // lines meet outside
    EXPECT_TRUE(TavoEdge::CrossUv({0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}, hit));  // touching an end
    EXPECT_FLOAT_EQ(hit.x, 1.0f);
}

TEST(TavoEdge, SplittingAndJoiningEdgeLists) {
    std::vector<TavoEdge> edges{{{0, 0, 0}, {2, 2, 0}}, {{0, 2, 0}, {2, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}};
    TavoEdge::CreateEdgeCrosses(edges);
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_EQ(edges[0].p1, Vector3(5, 0, 0));  // the untouched edge keeps its place
    EXPECT_TRUE(Near(edges[1].p2, {1, 1, 0}));
    EXPECT_TRUE(Near(edges[2].p1, {1, 1, 0}));
    EXPECT_EQ(edges[2].p2, Vector3(2, 2, 0));
    EXPECT_EQ(edges[4].p2, Vector3(2, 0, 0));

    std::vector<TavoEdge> near{{{0, 0, 0}, {4, 0, 0}}, {{2, 0.5f, 0}, {2, 3, 0}}};
    TavoEdge::CreateEdgeProjections(near, 1);
    ASSERT_EQ(near.size(), 3u);  // only the end (2, 0.5) lies within 1 of the other edge
    EXPECT_EQ(near[2].p1, Vector3(2, 0, 0));
    EXPECT_EQ(near[2].p2, Vector3(2, 0.5f, 0));
}

TEST(Curve, Formulas) {
    EXPECT_FLOAT_EQ(Curve::Conic(0, 1, 0, 0.5f), 0.5f);
    EXPECT_EQ(Curve::Conic(Vector3{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 2), Vector3(2, 0, 0));  // clamped
    EXPECT_TRUE(Near(Curve::Cubic(Vector3{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, 0.5f), {2, 1.5f, 0}));
    EXPECT_EQ(TavoCurve::Cubic(Vector2{0, 0}, {1, 2}, {3, 2}, {4, 0}, 0.5f), Vector2(2, 1.5f));
    EXPECT_TRUE(Near(Curve::CubicTangent({0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, 0.5f), {1.5f, 0, 0}));
    EXPECT_TRUE(Near(Curve::ConicTangent({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0), {1, 2, 0}));
    // Cardinal spline: through p2 and p3; w = 0.5 is Catmull-Rom; u is not clamped.
    EXPECT_FLOAT_EQ(Curve::Spline(0, 1, 2, 3, 0, 0.5f), 1);
    EXPECT_FLOAT_EQ(Curve::Spline(0, 1, 2, 3, 1, 0.5f), 2);
    EXPECT_FLOAT_EQ(Curve::Spline(0, 1, 2, 3, 0.5f, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(Curve::Spline(0, 1, 2, 3, 2, 0.5f), 3);
}

TEST(PolyLength, TableAndLookup) {
    std::vector<Vector3> v{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    PolyLength<Vector3> len(
        v, [](const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); },
        [](const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); });
    const float table[] = {0, 3, 7, 12};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(len.GetLengthAt(i), table[i]);
    EXPECT_FLOAT_EQ(len.length(), 7);
    EXPECT_TRUE(Near(len.GetPoint(5), {3, 2, 0}));
    EXPECT_TRUE(Near(len.GetPoint(100), {3, 4, 0}));  // the lerp clamps
    len.loop = true;
    EXPECT_FLOAT_EQ(len.length(), 12);
    EXPECT_TRUE(Near(len.GetPoint(15), {3, 0, 0}));
    EXPECT_TRUE(Near(len.GetPoint(10), {1.2f, 1.6f, 0}));  // on the closing edge

    PolyLength<Vector3> empty({}, nullptr, nullptr);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.GetPoint(3), Vector3());
}

}  // namespace
