#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/projection/BezierCurvesFilter.h"
#include "splines/projection/TavoPolyHelper.h"
#include "splines/projection/TavoSplinesPoly.h"
#include "splines/spline/TavoSpline.h"
#include "tests/common/TestApp.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector3;
using SplineTests::Near;
using SplineTests::Window;
using namespace Tavo::Splines;
using Core::BezierCurve;
using Core::BezierCurvesProjection;
using Core::TavoSplineGeometry;
using Core::TavoSplinePoint;
using Type = Core::TavoSplinePointType;

namespace {

TavoSplinePoint P(Vector3 pos, Type type = Type::None, Vector3 next = {}) {
    TavoSplinePoint p;
    p.position = pos;
    p.type = type;
    p.nextDirection = next;
    return p;
}

// An S-shaped stroke of four curved segments, and one straight segment at the end.
TavoSplineGeometry Stroke() {
    TavoSplineGeometry g;
    g.points = {P({0, 0, 0}, Type::SymmetryBezier, {1, 1, 0}),
                P({3, 0, 0}, Type::SymmetryBezier, {1, -1, 0}),
                P({6, 0, 0}, Type::SymmetryBezier, {1, 1, 0}),
                P({9, 0, 0}, Type::SymmetryBezier, {1, -1, 0}),
                P({12, 0, 0}),
                P({15, 0, 0})};
    return g;
}

float BruteDistanceInWindow(const TavoSplineGeometry& g, Vector3 pos, float min, float max) {
    float best = 1e30f;
    for (int i = 0; i <= 20000; ++i) {
        float u = min + (max - min) * float(i) / 20000;
        best = std::min(best, (g.GetPointInfo(u).position - pos).Magnitude());
    }
    return best;
}

TEST(WindowedProjection, StaysInsideTheWindowOnCurvedSegments) {
    TavoSplineGeometry g = Stroke();  // m = 5
    BezierCurvesProjection hit;
    // Window inside segment 1 (0.25..0.35 of it); the position lies near the far end of the stroke.
    ASSERT_TRUE(g.Projection({8, 0, 0}, Window{0.25f, 0.27f}, hit));
    EXPECT_EQ(hit.index, 1);
    EXPECT_GE(hit.u, 0.25f - 1e-6f);
    EXPECT_LE(hit.u, 0.35f + 1e-6f);
    EXPECT_EQ(hit.projection, hit.curve.Position(hit.u));
    EXPECT_FLOAT_EQ(hit.distance, (hit.projection - Vector3{8, 0, 0}).Magnitude());

    // A window over a joint picks the nearer side; progress stays within the window.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> amount(0.0f, 0.8f), noise(-0.3f, 0.3f);
    for (int k = 0; k < 40; ++k) {
        float a = amount(rng);
        Vector3 pos = g.GetPointInfo(a).position + Vector3{noise(rng), noise(rng), 0};
        ASSERT_TRUE(g.Projection(pos, Window{a - 0.05f, a + 0.05f}, hit));
        float progress = g.GetLocationU({hit.index, hit.u});
        EXPECT_GE(progress, a - 0.05f - 1e-5f);
        EXPECT_LE(progress, a + 0.05f + 1e-5f);
        float ref = BruteDistanceInWindow(g, pos, std::max(0.0f, a - 0.05f), a + 0.05f);
        EXPECT_LE(hit.distance - ref, 1e-4f) << a;
    }
}

TEST(WindowedProjection, StraightSegmentIgnoresTheWindow) {
    TavoSplineGeometry g = Stroke();
    BezierCurvesProjection hit;
    // Segment 4 is straight from (12, 0) to (15, 0); the window covers only its start.
    ASSERT_TRUE(g.Projection({14.5f, 1, 0}, Window{0.81f, 0.82f}, hit));
    EXPECT_EQ(hit.index, 4);
    EXPECT_NEAR(hit.u, 2.5f / 3, 1e-6);
    ASSERT_TRUE(g.Projection({20, 1, 0}, Window{0.81f, 0.82f}, hit));
    EXPECT_EQ(hit.u, 1.0f);  // clamped to the segment only
}

TEST(WindowedProjection, EmptyOrInvertedWindowsLeaveAZeroedRecord) {
    TavoSplineGeometry g = Stroke();
    BezierCurvesProjection hit;
    hit.index = 7;
    hit.u = 0.5f;
    EXPECT_FALSE(g.Projection({3, 0, 0}, Window{0.7f, 0.1f}, hit));
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(hit.u, 0.0f);
    EXPECT_EQ(hit.distance, 0.0f);
    // A window slightly before the start: the first segment is searched from a negative u
    // (clamped by evaluation), and the progress may fall below 0.
    ASSERT_TRUE(g.Projection({-1, 0, 0}, Window{-0.05f, 0.05f}, hit));
    EXPECT_EQ(hit.index, 0);
    EXPECT_LE(g.GetLocationU({hit.index, hit.u}), 0.0f);
    EXPECT_TRUE(Near(hit.projection, {0, 0, 0}));
}

TEST(SplineProjection, NearestOverAllSegmentsAndByControlPolygon) {
    TavoSplineGeometry g = Stroke();
    BezierCurvesProjection hit;
    ASSERT_TRUE(g.Projection({13, 2, 0}, hit));
    EXPECT_EQ(hit.index, 4);
    EXPECT_TRUE(Near(hit.projection, {13, 0, 0}));
    EXPECT_FLOAT_EQ(hit.distance, 2);
    EXPECT_TRUE(Near(hit.Tangent(), {3, 0, 0}));
    EXPECT_TRUE(Near(hit.Normal({0, 0, -1}), {0, 1, 0}));

    TavoSplineGeometry one;
    one.points = {P({1, 1, 0})};
    hit.index = 3;
    EXPECT_FALSE(one.Projection({0, 0, 0}, hit));
    EXPECT_EQ(hit.index, 0);

    // The control-polygon projection reuses the edge parameter on the curve.
    EXPECT_TRUE(Near(g.Projection(Vector3{13.5f, 5, 0}), {13.5f, 0, 0}));
    EXPECT_TRUE(Near(g.Projection(Vector3{99, 5, 0}), {15, 0, 0}));
}

// ---- curve lists ----

TEST(BezierCurvesFilter, NearestCurveFilterAndBounds) {
    BezierCurve a({0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}, 4);
    BezierCurve b({0, 2, 0}, {0, 2, 0}, {2, 2, 0}, {2, 2, 0}, 4);
    BezierCurvesFilter filter({a, b});
    BezierCurvesProjection hit;
    ASSERT_TRUE(filter.Projection({1, 1, 0}, hit));  // equal distances: the earlier curve wins
    EXPECT_EQ(hit.index, 0);
    EXPECT_FLOAT_EQ(hit.distance, 1);
    ASSERT_TRUE(filter.Projection({1, 1.5f, 0}, hit));
    EXPECT_EQ(hit.index, 1);

    // b is 0.6 away, but its box grown by 0.5 on each side stops at y = 1.5.
    filter.Filter({1, 1.4f, 0}, 1);
    EXPECT_TRUE(filter.filtered.empty());
    filter.Filter({1, 1.6f, 0}, 1);
    ASSERT_EQ(filter.filtered.size(), 1u);
    EXPECT_EQ(filter.filtered[0].index, 1);
    EXPECT_NEAR(filter.filtered[0].distance, 0.4f, 1e-6);
    filter.Filter({1, 1, 0}, 2.2f);  // inside both grown boxes, both nearer than 2.2
    EXPECT_EQ(filter.filtered.size(), 2u);
    // Near the corner of a: 0.9 away, but outside its box grown by 0.5 in x.
    BezierCurvesFilter diag({BezierCurve({0, 0, 0}, {0, 0, 0}, {2, 2, 0}, {2, 2, 0}, 4)});
    diag.Filter({-0.6f, 0.5f, 0}, 1);
    EXPECT_TRUE(diag.filtered.empty());
    ASSERT_TRUE(diag.Projection({-0.6f, 0.5f, 0}, hit));
    EXPECT_LT(hit.distance, 1);

    Engine::Bounds box = filter.GetBounds();
    EXPECT_TRUE(Near(box.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(box.max(), {2, 2, 0}));
    EXPECT_EQ(BezierCurvesFilter(std::vector<BezierCurve>{}).GetBounds().size(), Vector3());
    EXPECT_FALSE(BezierCurvesFilter(std::vector<BezierCurve>{}).Projection({0, 0, 0}, hit));

    std::vector<Core::TavoEdge> edges(3);
    filter.GetEdges(edges);
    EXPECT_EQ(edges.size(), 8u);
}

using CurveListInScene = TestSupport::AppTest;

TavoSpline* Square(Engine::GameObject* go, bool reverse = false) {
    auto* s = go->AddComponent<TavoSpline>();
    s->points = {P({0, 0, 0}), P({2, 0, 0}), P({2, 2, 0}), P({0, 2, 0})};
    s->loop = true;
    s->reverse = reverse;
    return s;
}

TEST_F(CurveListInScene, GathersWorldCurvesAndHonoursReverse) {
    auto* go = Engine::GameObject::Create("outline");
    go->transform()->set_position({10, 0, 0});
    TavoSpline* s = Square(go);
    auto* other = Engine::GameObject::Create("second");
    TavoSpline* r = Square(other, true);
    BezierCurvesFilter filter(std::vector<TavoSpline*>{s, nullptr, r});
    ASSERT_EQ(filter.curves.size(), 8u);
    EXPECT_EQ(filter.curves[0].pointBase1(), Vector3(10, 0, 0));
    // Reversed curves keep their order; each runs backwards.
    EXPECT_EQ(filter.curves[4].pointBase1(), Vector3(2, 0, 0));
    EXPECT_EQ(filter.curves[4].pointBase2(), Vector3(0, 0, 0));

    filter.InversTransorm(*go->transform());
    EXPECT_TRUE(Near(filter.curves[0].pointBase1(), {0, 0, 0}));
    EXPECT_TRUE(Near(filter.curves[4].pointBase2(), {-10, 0, 0}));
}

TEST_F(CurveListInScene, InsideTests) {
    auto* go = Engine::GameObject::Create("outline");
    auto* poly = go->AddComponent<TavoSplinesPoly>();
    auto* child = Engine::GameObject::Create("square", go->transform());
    Square(child);
    poly->useChildren = true;
    poly->RefreshCurves();
    EXPECT_TRUE(poly->IsPointInsideY({1, 1, 0}));
    EXPECT_FALSE(poly->IsPointInsideY({3, 1, 0}));
    EXPECT_FALSE(poly->IsPointInsideY({1, 3, 0}));
    EXPECT_TRUE(poly->IsPointInsideY({0, 1, 0}));  // on the leftmost crossing

    // Curved outline: a circle-like loop of four SymmetryBezier points around (0, 0), radius 2,
    // in the XY plane; the crossings of its cubic pieces come from Cardano.
    std::vector<BezierCurve> circle;
    {
        TavoSplineGeometry g;
        const float k = 2 * 0.5523f;
        g.points = {
            P({2, 0, 0}, Type::SymmetryBezier, {0, k, 0}), P({0, 2, 0}, Type::SymmetryBezier, {-k, 0, 0}),
            P({-2, 0, 0}, Type::SymmetryBezier, {0, -k, 0}), P({0, -2, 0}, Type::SymmetryBezier, {k, 0, 0})};
        g.loop = true;
        g.GetCurves(circle);
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-2.5f, 2.5f);
    for (int i = 0; i < 200; ++i) {
        Vector3 p{coord(rng), coord(rng), 0};
        float r = p.Magnitude();
        if (std::fabs(r - 2) < 0.02f) continue;
        EXPECT_EQ(TavoPolyHelper::IsPointInsideY(circle, p), r < 2) << p.x << ", " << p.y;
    }
    // The same outline in the XZ plane for IsPointInside.
    std::vector<BezierCurve> xz;
    for (const BezierCurve& c : circle) {
        auto swap = [](Vector3 v) { return Vector3{v.x, 0, v.y}; };
        xz.emplace_back(swap(c.Position(0)), swap(c.Position(0) + c.Tangent(0) * (1.0f / 3)),
                        swap(c.Position(1) - c.Tangent(1) * (1.0f / 3)), swap(c.Position(1)), 8);
    }
    EXPECT_TRUE(TavoPolyHelper::IsPointInside(xz, {0.5f, 0, 1}));
    EXPECT_FALSE(TavoPolyHelper::IsPointInside(xz, {1.8f, 0, 1.8f}));

    // Evenly spaced control x values (a vanishing cubic term) must still cross.
    std::vector<BezierCurve> even{BezierCurve({0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, 8),
                                  BezierCurve({3, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 0}, 8)};
    EXPECT_TRUE(TavoPolyHelper::IsPointInside(
        std::vector<BezierCurve>{BezierCurve({0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 0}, 8),
                                 BezierCurve({3, 0, 0}, {3, 0, 0}, {0, 0, 0}, {0, 0, 0}, 8)},
        {1.5f, 0, 0.3f}));
    EXPECT_TRUE(TavoPolyHelper::IsPointInsideY(even, {1.5f, 0.3f, 0}));
    EXPECT_EQ(TavoPolyHelper::Comparison({1, 5, 0}, {2, 0, 0}), -1);
    EXPECT_EQ(TavoPolyHelper::Comparison({2, 5, 0}, {2, 0, 0}), 0);
}

TEST_F(CurveListInScene, SplinesPolyRefreshesOnCreationAndMapsIntoLocalSpace) {
    auto* go = Engine::GameObject::Create("outline");
    go->transform()->set_position({5, 0, 0});
    TavoSpline* s = Square(go);
    auto* holder = Engine::GameObject::Create("holder");
    holder->SetActive(false);  // wake later, with the list set
    auto* poly = holder->AddComponent<TavoSplinesPoly>();
    poly->splines = {s};
    holder->SetActive(true);
    EXPECT_TRUE(poly->IsPointInsideY({6, 1, 0}));  // world space
    poly->RefreshCurves(go->transform());
    EXPECT_TRUE(poly->IsPointInsideY({1, 1, 0}));  // the outline's own space
    EXPECT_FALSE(poly->IsPointInsideY({6, 1, 0}));
    // A destroyed spline drops out of the list.
    Engine::DestroyImmediate(go);
    poly->RefreshCurves();
    EXPECT_FALSE(poly->IsPointInsideY({6, 1, 0}));
}

}  // namespace
