#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "splines/core/BezierCurve.h"
#include "splines/core/CubicPoly.h"
#include "tests/common/TestApp.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector3;
using SplineTests::Near;
using Tavo::Splines::Core::BezierCurve;
using Tavo::Splines::Core::CubicPoly;
using Tavo::Splines::Core::CubicRoot;

namespace {

const BezierCurve kStraight({0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}, 32);
const BezierCurve kArch({0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, 32);

TEST(BezierCurve, StraightCurveIsLinearAlongItsChord) {
    EXPECT_TRUE(Near(kStraight.Position(0.25f), {1, 0, 0}));
    for (float u : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(Near(kStraight.Tangent(u), {4, 0, 0}));
        EXPECT_TRUE(Near(kStraight.Normal(u, {0, 0, -1}), {0, 1, 0}));
    }
    // Handles within the same-point distance still count as straight.
    BezierCurve almost({0, 0, 0}, {5e-6f, 0, 0}, {4, 0, 0}, {4, 0, 0}, 32);
    EXPECT_TRUE(Near(almost.Position(0.25f), {1, 0, 0}));
}

TEST(BezierCurve, ParametersAreClampedBeforeEvaluation) {
    EXPECT_EQ(kArch.Position(-1), Vector3(0, 0, 0));
    EXPECT_EQ(kArch.Position(2), Vector3(4, 0, 0));
    EXPECT_EQ(kArch.Tangent(-5), kArch.Tangent(0));
    BezierCurve withUv({0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}, {0, 0}, {1, 2}, 8);
    EXPECT_EQ(withUv.TextureCoord(3), Engine::Vector2(1, 2));
    EXPECT_EQ(withUv.TextureCoord(0.5f), Engine::Vector2(0.5f, 1));
}

TEST(BezierCurve, TangentBranches) {
    // Full curve: one third of the derivative (central differences of Position).
    for (float u : {0.2f, 0.5f, 0.8f}) {
        const float h = 1e-3f;
        Vector3 numeric = (kArch.Position(u + h) - kArch.Position(u - h)) / (2 * h);
        EXPECT_TRUE(Near(kArch.Tangent(u) * 3, numeric, 2e-2f)) << u;
    }
    // A zero handle has no derivative at its end; the tangent there points along the limit
    // direction instead: towards the other handle point.
    BezierCurve zeroStart({0, 0, 0}, {0, 0, 0}, {3, 2, 0}, {4, 0, 0}, 8);
    EXPECT_TRUE(Near(zeroStart.Tangent(0), {3, 2, 0}));
    EXPECT_TRUE(Near(zeroStart.Tangent(1), {1, -2, 0}));
    BezierCurve zeroEnd({0, 0, 0}, {1, 2, 0}, {4, 0, 0}, {4, 0, 0}, 8);
    EXPECT_TRUE(Near(zeroEnd.Tangent(0), {1, 2, 0}));
    EXPECT_TRUE(Near(zeroEnd.Tangent(1), {3, -2, 0}));
}

TEST(BezierCurve, SamplingCountsAndOffsets) {
    std::vector<Vector3> pts;
    kArch.GetPoints(pts, 4);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts.front(), kArch.Position(0));
    EXPECT_EQ(pts.back(), kArch.Position(1));
    // Appends, never clears: a partial range of width 0.25 at detail 32 gives 8 steps.
    kArch.GetPoints(pts, 0.5f, 0.75f, 32);
    ASSERT_EQ(pts.size(), 5u + 9u);
    EXPECT_TRUE(Near(pts[5], kArch.Position(0.5f)));
    EXPECT_TRUE(Near(pts.back(), kArch.Position(0.75f)));
    // Ranges narrower than two steps still give both ends.
    pts.clear();
    kArch.GetPoints(pts, 0.4f, 0.4f, 32);
    EXPECT_EQ(pts.size(), 2u);
    pts.clear();
    kStraight.GetPoints(pts, {0, 0, -1}, 1, 3, 2);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(Near(pts[0], {0, 1, 0}));
    EXPECT_TRUE(Near(pts[1], {2, 2, 0}));
    EXPECT_TRUE(Near(pts[2], {4, 3, 0}));
    std::vector<Tavo::Splines::Core::TavoEdge> edges;
    kArch.GetEdges(edges, 4);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[3].p2, kArch.Position(1));
}

using BezierCurveInScene = TestSupport::AppTest;

TEST_F(BezierCurveInScene, ReverseTransformsAndLocalFrame) {
    BezierCurve c({0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {0, 0}, {1, 1}, 16);
    BezierCurve r = c.Reverse();
    EXPECT_TRUE(Near(r.Position(0.3f), c.Position(0.7f)));
    EXPECT_EQ(r.TextureCoord(0), Engine::Vector2(1, 1));
    EXPECT_EQ(r.originDetail(), 16);

    auto* go = Engine::GameObject::Create("curve");
    go->transform()->set_position({10, 0, 0});
    go->transform()->set_localScale({2, 1, 1});
    BezierCurve w = c.Transform(*go->transform());
    EXPECT_TRUE(Near(w.pointBase2(), {18, 0, 0}));
    EXPECT_TRUE(Near(w.bounds().min(), {10, 0, 0}));
    EXPECT_TRUE(Near(w.bounds().max(), {18, 2, 0}));
    BezierCurve back = w.InverseTransform(*go->transform());
    EXPECT_TRUE(Near(back.Position(0.4f), c.Position(0.4f), 1e-4f));

    // Frame at u = 0 of a curve leaving along +x, up (0, 0, -1): x along the normal (+y).
    EXPECT_TRUE(Near(kStraight.TransformPoint({1, 0, 0}, 0, {0, 0, -2}), {0, 1, 0}));
    EXPECT_TRUE(Near(kStraight.TransformPoint({0, 0, 1}, 0.5f, {0, 0, -1}), {3, 0, 0}));
    EXPECT_TRUE(Near(kStraight.TransformNormal({0, 2, 0}, 0.5f, {0, 0, -1}), {0, 0, -2}));
}

TEST(BezierCurve, PowerBasisMatchesEvaluation) {
    for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
        Vector3 p = kArch.P0() * (t * t * t) + kArch.P1() * (t * t) + kArch.P2() * t + kArch.P3();
        EXPECT_TRUE(Near(p, kArch.Position(t), 1e-5f));
    }
    CubicPoly x = kArch.PolyX();
    EXPECT_EQ(x.a(), kArch.P0().x);
    EXPECT_EQ(x.d(), 0.0f);
}

// ---- cubic roots ----

TEST(CubicPoly, CardanoRootsOfTheReferencePolynomials) {
    CubicRoot three = CubicPoly(1, -6, 11, -6).Roots();  // trigonometric branch
    EXPECT_NEAR(three.t0(), 3, 1e-4);
    EXPECT_NEAR(three.t1(), 1, 1e-4);
    EXPECT_NEAR(three.t2(), 2, 1e-4);
    EXPECT_EQ(three.im(), 0);

    CubicRoot one = CubicPoly(1, 0, 0, -1).Roots();  // one real root and a complex pair
    EXPECT_NEAR(one.t0(), 1, 1e-6);
    EXPECT_NEAR(one.t1(), -0.5, 1e-6);
    EXPECT_NEAR(one.t2(), -0.5, 1e-6);
    EXPECT_NEAR(one.im(), 0.8660254, 1e-5);

    std::vector<float> result{42};
    BezierCurve::AddCross(CubicPoly(1, 0, 0, 0), 1, result, 1e-5f);  // t^3 = 1
    ASSERT_EQ(result.size(), 2u);                                    // appends
    EXPECT_NEAR(result[1], 1, 1e-6);
    result.clear();
    BezierCurve::AddCross(CubicPoly(1, -6, 11, 0), 6, result, 1e-5f);
    EXPECT_EQ(result.size(), 3u);
}

TEST(CubicPoly, VanishingCubicTermFallsBackToLowerDegree) {
    struct Case {
        CubicPoly poly;
        std::vector<float> crossings;  // real roots, ascending
    };
    const Case cases[] = {
        {CubicPoly(0, 1, -3, 2), {1, 2}},      // quadratic
        {CubicPoly(0, 1, -2, 1), {1}},         // double root, reported once
        {CubicPoly(1e-9f, 1, -3, 2), {1, 2}},  // rounding noise in the cubic term
        {CubicPoly(0, 0, 3, -1.5f), {0.5f}},   // linear
        {CubicPoly(0, 1, 0, 1), {}},           // t^2 + 1: no real root
        {CubicPoly(0, 0, 0, 1), {}},           // constant
    };
    for (const Case& c : cases) {
        std::vector<float> roots;
        BezierCurve::AddCross(c.poly, 0, roots, 1e-5f);
        std::sort(roots.begin(), roots.end());
        ASSERT_EQ(roots.size(), c.crossings.size()) << c.poly.b() << " " << c.poly.c();
        for (size_t i = 0; i < roots.size(); ++i) {
            EXPECT_FALSE(std::isnan(roots[i]));
            EXPECT_NEAR(roots[i], c.crossings[i], 1e-5);
        }
    }
}

TEST(BezierCurve, AxisCrossings) {
    std::vector<float> roots{7};
    kArch.CrossX(10, roots, 1e-5f);
    EXPECT_TRUE(roots.empty());  // cleared, and the box does not reach x = 10

    // Evenly spaced x control values make the cubic term of PolyX vanish.
    BezierCurve even({0, 0, 0}, {1, 3, 0}, {2, -3, 0}, {3, 0, 0}, 8);
    ASSERT_EQ(even.PolyX().a(), 0.0f);
    even.CrossX(1.5f, roots, 1e-5f);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NEAR(even.Position(roots[0]).x, 1.5f, 1e-5);

    kStraight.CrossX(1, roots, 1e-5f);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_FLOAT_EQ(roots[0], 0.25f);

    kArch.CrossY(1, roots, 1e-5f);
    ASSERT_EQ(roots.size(), 2u);
    for (float u : roots) EXPECT_NEAR(kArch.Position(u).y, 1, 1e-4);
}

// ---- nearest point ----

TEST(BezierCurve, StraightProjectionIgnoresTheWindow) {
    EXPECT_FLOAT_EQ(kStraight.Projection({3, 5, 0}, 1e-4f), 0.75f);
    EXPECT_FLOAT_EQ(kStraight.Projection({3, 5, 0}, 0.1f, 0.2f, 1e-4f), 0.75f);
    EXPECT_FLOAT_EQ(kStraight.Projection({-3, 5, 0}, 0.5f, 0.6f, 1e-4f), 0.0f);
    EXPECT_FLOAT_EQ(kStraight.Projection({9, 0, 0}, 1e-4f), 1.0f);
}

TEST(BezierCurve, CurvedProjectionStaysInsideTheWindow) {
    Vector3 far = kArch.Position(0.9f) + Vector3{0, 0.3f, 0};
    float u = kArch.Projection(far, 0.2f, 0.3f, 1e-4f);
    EXPECT_GE(u, 0.2f);
    EXPECT_LE(u, 0.3f);
    EXPECT_NEAR(u, 0.3f, 1e-4);
    EXPECT_EQ(kArch.ClosestSearch(far, 0.2f, 0.3f, 1e-4f), u);
}

// For every position whose distance to the curve has a single dip, the search must find the
// nearest point of a dense scan. The positions sit off the curve on both sides; the curves cover
// the curved and the degenerate cases.
TEST(BezierCurve, ClosestPointMatchesBruteForce) {
    struct Shape {
        const char* name;
        BezierCurve curve;
    };
    const Shape shapes[] = {
        {"arch", kArch},
        {"s-bend", BezierCurve({0, 0, 0}, {2, 2, 0}, {2, -2, 0}, {4, 0, 0}, 32)},
        {"collinear", BezierCurve({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, 32)},
        {"collinear-doubling-back", BezierCurve({0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {4, 0, 0}, 32)},
        {"zero-start-handle", BezierCurve({0, 0, 0}, {0, 0, 0}, {3, 2, 0}, {4, 0, 0}, 32)},
        {"zero-end-handle", BezierCurve({0, 0, 0}, {1, 2, 0}, {4, 0, 0}, {4, 0, 0}, 32)},
        {"cusp", BezierCurve({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, 32)},
        {"3d", BezierCurve({0, 0, 0}, {1, 2, 1}, {3, 2, -1}, {4, 0, 2}, 32)},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(0, 1), side(0.05f, 0.6f), jitter(-0.3f, 0.3f);
    for (const Shape& s : shapes) {
        int checked = 0;
        for (int k = 0; k < 100; ++k) {
            float u0 = along(rng);
            Vector3 n = s.curve.Normal(u0, {0, 0, -1});
            if (n == Vector3{}) n = {0, 1, 0};
            Vector3 pos =
                s.curve.Position(u0) + n * (side(rng) * (k % 2 ? 1 : -1)) + Vector3{0, 0, jitter(rng)};
            auto ref = SplineTests::BruteNearest(s.curve, pos);
            if (ref.dips != 1) continue;
            ++checked;
            float u = s.curve.Projection(pos, 1e-4f);
            float d = (s.curve.Position(u) - pos).Magnitude();
            EXPECT_LE(d - ref.distance, 1e-4f)
                << s.name << " at " << pos.x << ", " << pos.y << " ref u " << ref.u << " got " << u;
            EXPECT_EQ(s.curve.ClosestSearch(pos, 0, 1, 1e-4f), u);
        }
        EXPECT_GT(checked, 10) << s.name;  // the small cusp has two passages near most positions
    }
    // At the cusp itself: positions above it are nearest to the cusp point.
    BezierCurve cusp({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, 32);
    for (float h : {0.1f, 0.5f}) {
        Vector3 pos = cusp.Position(0.5f) + Vector3{0, h, 0};
        auto ref = SplineTests::BruteNearest(cusp, pos);
        float u = cusp.Projection(pos, 1e-4f);
        EXPECT_LE((cusp.Position(u) - pos).Magnitude() - ref.distance, 1e-4f) << h;
    }
}

TEST(BezierCurve, ZeroChordPicksTheEnd) {
    // A closed curve: the final chord test of a search over [0, 1] at a huge threshold has
    // A == B, a NaN projection and must take the end.
    BezierCurve loop({0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}, 8);
    EXPECT_EQ(loop.ClosestSearchLoop({0, -1, 0}, 0, 1, 2), 1.0f);
    // A degenerate straight curve (all points equal) has a NaN chord parameter, never a number
    // that looks like a hit.
    BezierCurve point({1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, 8);
    EXPECT_TRUE(std::isnan(point.Projection({0, 0, 0}, 1e-4f)));
}

}  // namespace
