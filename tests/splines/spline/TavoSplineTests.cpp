/*
 * Checks the spline component's starting values and its copies to and from a plain geometry
 * record. CopyTo and CopyFrom carry local points, while CopyToWorld passes them through the
 * object's transform. The tests change one side after a copy, or fill the target beforehand, to
 * show which fields travel and that a world copy stands on its own.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "splines/spline/TavoSpline.h"
#include "tests/common/TestApp.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector3;
using SplineTests::Near;
using namespace Tavo::Splines;
using Core::TavoSplinePointType;

namespace {

using TavoSplineTest = TestSupport::AppTest;

TEST_F(TavoSplineTest, NewComponentIsOneStraightSegment) {
    auto* s = Engine::GameObject::Create("stroke")->AddComponent<TavoSpline>();
    ASSERT_EQ(s->points.size(), 2u);
    EXPECT_EQ(s->points[0].position, Vector3(-1, 0, 0));
    EXPECT_EQ(s->points[1].position, Vector3(1, 0, 0));
    EXPECT_EQ(s->points[1].widthLeft, 1);
    EXPECT_EQ(s->points[1].widthRight, 1);
    EXPECT_EQ(s->points[0].type, TavoSplinePointType::None);
    EXPECT_EQ(s->detail, 32);
    EXPECT_EQ(int(s->editorVisibility), 3);
    EXPECT_EQ(s->widthScale, 1);

    Core::TavoSplineGeometry g;
    s->CopyTo(g);
    // Two points on an open spline make one segment, so u = 0.25 is a quarter of the way from -1
    // to 1: x = -0.5.
    EXPECT_EQ(g.SegmentCount(), 1);
    EXPECT_TRUE(Near(g.GetPointInfo(0.25f).position, {-0.5f, 0, 0}));
}

TEST_F(TavoSplineTest, CopiesReplacePointsInPlace) {
    auto* s = Engine::GameObject::Create("stroke")->AddComponent<TavoSpline>();
    s->loop = true;
    s->detail = 8;
    Core::TavoSplineGeometry g;
    // The target starts with more points than the source, so leftovers would show in the count.
    g.points.resize(10);
    s->CopyTo(g);
    EXPECT_EQ(g.points.size(), 2u);
    EXPECT_TRUE(g.loop);
    EXPECT_EQ(g.detail, 8);

    g.points[0].position = {5, 5, 0};
    g.loop = false;
    g.detail = 99;
    // Points and the loop flag come back from the record, while detail stays with the component.
    s->CopyFrom(g);
    EXPECT_EQ(s->points[0].position, Vector3(5, 5, 0));
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(s->detail, 8);  // not copied back
}

TEST_F(TavoSplineTest, WorldCopyMapsHandlesWithRotationAndNonUniformScale) {
    auto* go = Engine::GameObject::Create("stroke");
    // Point 0 at (-1, 0, 0) scales to (-2, 0, 0), turns to (0, -2, 0) and moves to (1, 0, 0).
    go->transform()->set_position({1, 2, 0});
    go->transform()->set_localRotation(Engine::Quaternion::Euler(0, 0, 90));
    go->transform()->set_localScale({2, 3, 1});
    auto* s = go->AddComponent<TavoSpline>();
    s->points[0].nextDirection = {1, 0, 0};
    s->points[0].prevDirection = {0, 1, 0};
    s->points[0].uv = {0.5f, 0.25f};
    Core::TavoSplineGeometry g;
    s->CopyToWorld(g);
    // Local x scales by 2 and turns to +y; local y scales by 3 and turns to -x.
    EXPECT_TRUE(Near(g.points[0].position, {1, 0, 0}, 1e-5f));
    // Handles are directions, so scale and rotation apply to them but the position does not.
    EXPECT_TRUE(Near(g.points[0].nextDirection, {0, 2, 0}, 1e-5f));
    EXPECT_TRUE(Near(g.points[0].prevDirection, {-3, 0, 0}, 1e-5f));
    EXPECT_EQ(g.points[0].uv, Engine::Vector2(0.5f, 0.25f));
    // The width keeps its local value even under a scale of 2 by 3.
    EXPECT_EQ(g.points[0].widthLeft, 1);
    // A later move of the object does not reach the copy.
    go->transform()->set_position({50, 0, 0});
    EXPECT_TRUE(Near(g.points[0].position, {1, 0, 0}, 1e-5f));
}

}  // namespace
