#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Swing.h"
#include "tests/components/ComponentsFixture.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;

namespace {
std::string V(Vector2 v) {
    return "(" + std::to_string(int(std::lround(v.x * 10))) + "," +
           std::to_string(int(std::lround(v.y * 10))) + ")";
}
class SwingTest : public TestSupport::ComponentsTest {};

}  // namespace

TEST_F(SwingTest, SwingReportsStepsAndAStepOffTheSurfaceReportsOutsideWithAZeroDelta) {
    auto* box = AddBox("Surface", {0, 0, 5}, {10, 6}, TestSupport::kLayerSurface);
    auto* swing = box->gameObject()->AddComponent<Collider2D_Swing>();
    swing->SwingStart.Subscribe([&](Vector2 p) { trace("start" + V(p)); });
    swing->Swing.Subscribe(
        [&](Vector2 p, Vector2 d, bool out) { trace("swing" + V(p) + V(d) + (out ? "out" : "")); });
    swing->SwingEnd.Subscribe(
        [&](Vector2 p, Vector2 d, bool out) { trace("end" + V(p) + V(d) + (out ? "out" : "")); });

    Down({0, 0});
    Move({1, 0});  // begin-drag and the first step at once
    Move({2, 1});
    Move({8, 1});   // off the surface: the position reads as the origin
    Move({4, -1});  // back on: the whole way from the last point on the surface
    Up({4, -1});
    EXPECT_EQ(trace.Joined(),
              "start(10,0),swing(10,0)(0,0),swing(20,10)(10,10),swing(0,0)(0,0)out,swing(40,-10)(20,-20),"
              "end(40,-10)(0,0)");

    // A release off the surface keeps its delta, back to the origin from the last point on it.
    trace.Clear();
    Down({0, 0});
    Move({1, 2});
    Up({9, 2});
    EXPECT_EQ(trace.Joined(), "start(10,20),swing(10,20)(0,0),end(0,0)(-10,-20)out");
    EXPECT_TRUE(swing->IsFree());
}
