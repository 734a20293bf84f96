/*
 * Moves one or two fingers over a Collider2D_Touch surface and checks which objects under them are
 * touched and when. The surface finds bubbles through its raycast mask, then raises its own Touch
 * event before calling the bubble's OnPointerTouch; both land in the fixture's trace, next to the
 * drag begin and end markers. The tests place bubbles by hand, so their order of creation and
 * their extents decide the expected string.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Touch.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using TestSupport::Bit;
using TestSupport::NameOf;

namespace {

// `trace` has to be set before the first touch, because the callback dereferences it; AddBubble
// does so.
struct Bubble : Engine::Component, ICollider2D_Touch {
    TestSupport::Trace* trace = nullptr;
    void OnPointerTouch() override { (*trace)(name() + ":touch"); }
};

class TouchTest : public TestSupport::ComponentsTest {
protected:
    TouchTest() {
        Engine::Input::Of(app).set_multiTouchEnabled(true);
        auto* box = AddBox("Surface", {0, 0, 5}, {20, 10}, TestSupport::kLayerSurface);
        surface = box->gameObject()->AddComponent<Collider2D_Touch>();
        // The mask holds the layer AddBubble uses, while the surface's own box is on a different
        // one.
        surface->_raycastMask = Bit(TestSupport::kLayerDraggable);
        surface->Touch.Subscribe([this](ICollider2D_Touch* t) { trace("Touch " + NameOf(t)); });
        surface->DragBegin.Subscribe([this](Engine::Vector3) { trace("DragBegin"); });
        surface->DragEnd.Subscribe([this](Engine::Vector3) { trace("DragEnd"); });
    }
    Bubble* AddBubble(const std::string& name, Vector2 at, float size = 2) {
        auto* b = AddBox(name, {at.x, at.y, 0}, {size, size}, TestSupport::kLayerDraggable);
        auto* bubble = b->gameObject()->AddComponent<Bubble>();
        bubble->trace = &trace;
        return bubble;
    }
    Collider2D_Touch* surface = nullptr;
};

}  // namespace

TEST_F(TouchTest, AFingerSlidingOverAnObjectTouchesItOnEveryStepAndBothOfTwoUnderOnePoint) {
    EXPECT_EQ(surface->Collider(), surface->GetComponent<Engine::Collider2D>());
    AddBubble("low", {0, 0});
    AddBubble("high", {0.5f, 0});  // later-created: first in the query
    Down({-3, 0});
    Move({-2.5f, 0});
    // "low" spans x -1 to 1 and "high" -0.5 to 1.5, so 0.2 and 0.4 lie in both and -2.5 and 4 in
    // neither: two steps touch two bubbles each.
    Move({0.2f, 0});
    Move({0.4f, 0});
    Move({4, 0});
    Up({4, 0});
    EXPECT_EQ(trace.Joined(),
              "DragBegin,Touch high,high:touch,Touch low,low:touch,Touch high,high:touch,Touch "
              "low,low:touch,DragEnd");
}

TEST_F(TouchTest, TwoFingersTouchIndependentlyAndAPressAloneTouches) {
    AddBubble("left", {-4, 0});
    AddBubble("right", {4, 0});
    Down({-4, 0}, 0);
    Down({4, 0}, 1);
    EXPECT_EQ(trace.Joined(), "Touch left,left:touch,Touch right,right:touch");
    trace.Clear();
    Move({4.5f, 0}, 1);
    Move({-3.5f, 0}, 0);
    // The step that begins a drag also touches, and each finger gets its own DragBegin.
    EXPECT_EQ(trace.Joined(), "DragBegin,Touch right,right:touch,DragBegin,Touch left,left:touch");
    Up({4.5f, 0}, 1);
    Up({-3.5f, 0}, 0);
}

TEST_F(TouchTest, AStepOffTheSurfaceTouchesNothingEvenOverTheOrigin) {
    AddBubble("centre", {0, 0});
    Down({-8, 0});
    Move({-7, 0});
    // The surface ends at x = 10. "centre" covers the origin, so using the fallback position for
    // the query would touch it.
    Move({14, 0});  // off the surface; its position reads as the origin
    Up({14, 0});
    EXPECT_EQ(trace.Joined(), "DragBegin,DragEnd");
}
