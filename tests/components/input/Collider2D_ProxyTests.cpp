/*
 * Feeds pointer input to a Collider2D_Proxy surface and compares the events it raises, in order,
 * with an expected string. The fixture subscribes to nine events and turns each into a "name(x,y)"
 * trace entry, so the tests read as plain event sequences. One test follows a single finger; the
 * other turns on the pointer lock and interleaves two.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Proxy.h"
#include "tests/components/ComponentsFixture.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;

namespace {

class ProxyTest : public TestSupport::ComponentsTest {
protected:
    ProxyTest() {
        Engine::Input::Of(app).set_multiTouchEnabled(true);
        auto* box = AddBox("Surface", {0, 0, 5}, {20, 10}, TestSupport::kLayerSurface);
        proxy = box->gameObject()->AddComponent<Collider2D_Proxy>();
        // The inner lambda copies `this` and the literal's pointer, so the subscriptions stay
        // valid after `on` itself is gone.
        auto on = [this](Engine::Event<Vector2>& e, const char* name) {
            e.Subscribe([this, name](Vector2 p) {
                trace(std::string(name) + "(" + std::to_string(int(std::lround(p.x))) + "," +
                      std::to_string(int(std::lround(p.y))) + ")");
            });
        };
        on(proxy->onBeginDrag, "beginDrag");
        on(proxy->onDrag, "drag");
        on(proxy->onEndDrag, "endDrag");
        on(proxy->onPointerDown, "down");
        on(proxy->onPointerUp, "up");
        on(proxy->onPointerClick, "click");
        on(proxy->onPointerMove, "move");
        on(proxy->onPointerEnter, "enter");
        on(proxy->onPointerExit, "exit");
    }
    Collider2D_Proxy* proxy = nullptr;
};

}  // namespace

TEST_F(ProxyTest, EveryNotificationIsPassedOnAsAWorldPosition) {
    Down({1, 1});
    Move({3, 1});
    Up({3, 2});
    // Press and drag on the same surface: the release clicks before the end-drag.
    EXPECT_EQ(
        trace.Joined(),
        "enter(1,1),down(1,1),move(3,1),beginDrag(3,1),drag(3,1),up(3,2),click(3,2),endDrag(3,2),exit(3,2)");
    // Both owner ids are released with the finger, so no pointer holds the surface afterwards.
    EXPECT_EQ(proxy->DragPointerId(), kNoPointer);
    EXPECT_EQ(proxy->ClickPointerId(), kNoPointer);
}

TEST_F(ProxyTest, WithTheLockASecondFingersDragsPressesAndMovesAreDroppedButItsClicksPass) {
    proxy->_pointerLock = true;
    Down({-2, 0}, 0);
    Move({-1, 0}, 0);
    EXPECT_EQ(proxy->DragPointerId(), 0);
    EXPECT_EQ(proxy->ClickPointerId(), 0);
    // Finger 0 now owns both drag and click; clearing here leaves finger 1's events alone in the
    // next comparison.
    trace.Clear();

    Down({4, 4}, 1);
    Move({5, 4}, 1);
    Move({6, 4}, 1);
    Up({6, 4}, 1);
    Tap({2, -2}, 1);
    EXPECT_EQ(trace.Joined(), "enter(4,4),click(6,4),exit(6,4),enter(2,-2),click(2,-2),exit(2,-2)");

    trace.Clear();
    Move({0, 0}, 0);
    Up({0, 0}, 0);
    // Finger 1's releases did not take the surface from finger 0, whose drag carries on and ends
    // in the usual order.
    EXPECT_EQ(trace.Joined(), "move(0,0),drag(0,0),up(0,0),click(0,0),endDrag(0,0),exit(0,0)");
    EXPECT_EQ(proxy->DragPointerId(), kNoPointer);
}
