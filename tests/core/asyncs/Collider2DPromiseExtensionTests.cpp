/*
 * Checks routines that wait for a click on a 2D collider or for an object to enter a trigger. A
 * wait is registered with a proxy component on the collider's object; simulated touches or moved
 * boxes then raise the event, and the proxy resumes the routine, which writes to the trace. Click
 * waits pile up on one proxy, whereas a trigger proxy holds a single wait. The fixture also checks
 * at its end that no suspended routine frame is left alive.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/asyncs/Collider2DPromiseExtension.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

// The routine runs up to its first wait inside the call, so the proxy exists as soon as this
// returns. With `again` set, the second wait is started from within the click that ended the
// first.
Promise<> ClickThen(Engine::Collider2D* c, Trace* t, std::string name, bool again = false) {
    co_await Collider2DPromiseExtension::WaitClick(c);
    (*t)(name);
    if (again) {
        co_await Collider2DPromiseExtension::WaitClick(c);
        (*t)(name + " again");
    }
}

// 1920 x 1080 screen and a main camera 10.8 units tall: 100 pixels a unit from the centre.
class ColliderWaitTest : public TestSupport::AppTest {
protected:
    ColliderWaitTest() {
        Engine::Screen::SetResolution(1920, 1080);
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->set_orthographicSize(5.4f);
    }
    // One more frame gives finished or cut-off routines the chance to be reclaimed before the live
    // count is compared with zero.
    ~ColliderWaitTest() override {
        app.RunFrame(0.1f);
        EXPECT_EQ(RoutineFrames::Live(), 0u) << "routine frames leaked";
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    // Boxes are 2 x 2 units around their centre: the one at x = 0 covers -1 to 1, which is 860 to
    // 1060 in screen pixels.
    Engine::BoxCollider2D* AddBox(const std::string& name, float x) {
        auto* g = Engine::GameObject::Create(name);
        g->transform()->set_position({x, 0, 0});
        auto* box = g->AddComponent<Engine::BoxCollider2D>();
        box->set_size({2, 2});
        return box;
    }
    // Press and release come in separate frames, as with a real finger.
    void Tap(Engine::Vector2 p) {
        for (auto type : {Engine::InputEventType::PointerDown, Engine::InputEventType::PointerUp}) {
            TestSupport::PushTouch(type, p);
            Frames(1);
        }
    }
};

}  // namespace

TEST_F(ColliderWaitTest, OneClickCompletesEveryPendingWaitLatestFirstThenTheProxySleeps) {
    auto* box = AddBox("Candy", 0);
    auto* other = AddBox("Other", 5);
    auto first = ClickThen(box, &trace, "first", true);
    auto second = ClickThen(box, &trace, "second");
    auto* proxy = box->gameObject()->GetComponent<TavoAsyncCollider2DPointerClickHandlerProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->enabled());

    // The other box is 5 units to the right of the centre: 960 + 5 * 100 = 1460.
    Tap({1460, 540});  // on the other box
    EXPECT_EQ(trace.Joined(), "");
    Tap({960, 540});
    // "first" started a new wait while resuming: it waits for the next click.
    EXPECT_EQ(trace.Joined(), "second,first");
    EXPECT_TRUE(proxy->enabled());
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "second,first,first again");
    // The proxy is enabled only while it has waits to serve.
    EXPECT_FALSE(proxy->enabled());
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
    // Waiting is what adds a proxy, so a box that was merely tapped has none.
    EXPECT_EQ(other->gameObject()->GetComponent<TavoAsyncCollider2DPointerClickHandlerProxy>(), nullptr);
}

TEST_F(ColliderWaitTest, ATerminatedClickWaitIsCompletedToNoEffect) {
    auto* box = AddBox("Candy", 0);
    auto waiting = ClickThen(box, &trace, "clicked");
    waiting.Terminate();
    auto* proxy = box->gameObject()->GetComponent<TavoAsyncCollider2DPointerClickHandlerProxy>();
    EXPECT_TRUE(proxy->enabled());  // the cut-off wait is still registered
    // The click still removes the cut-off wait from the proxy, which lets it go idle, but the
    // terminated routine does not run on.
    Tap({960, 540});
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_FALSE(proxy->enabled());

    // A null collider does not throw from the call. The promise comes back already failed, and the
    // exception appears when the result is taken.
    auto failed = Collider2DPromiseExtension::WaitClick(nullptr);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.GetAwaiter()->GetResult(), std::invalid_argument);
}

TEST_F(ColliderWaitTest, ASecondTriggerWaitReplacesThePendingOne) {
    auto* gate = AddBox("Gate", 0);
    gate->set_isTrigger(true);
    auto* proxy = gate->gameObject()->AddComponent<TriggerEnter2DProxy>();
    auto* ball = AddBox("Ball", 5);
    // The physics first has to see the boxes apart, 4 to 6 against -1 to 1, so that the later move
    // counts as an entry.
    Frames(2, 0.02f);

    auto dropped = proxy->WaitTriggerAsync();
    auto kept = proxy->WaitTriggerAsync();
    // At 1.5 the ball covers 0.5 to 2.5 and overlaps the gate by half a unit.
    ball->transform()->set_position({1.5f, 0, 0});
    Frames(1, 0.02f);
    EXPECT_TRUE(kept.IsCompleted());
    // The second call took over the proxy's only slot, so nothing completes the first promise any
    // more.
    EXPECT_FALSE(dropped.IsCompleted());

    // A contact with nothing pending is ignored; the next wait needs a new contact.
    ball->transform()->set_position({5, 0, 0});
    Frames(1, 0.02f);
    ball->transform()->set_position({1.5f, 0, 0});
    Frames(1, 0.02f);
    // The ball is already inside at this point. Entry is reported when contact begins, not while
    // it lasts, so the ball has to leave and come back.
    auto next = proxy->WaitTriggerAsync();
    Frames(2, 0.02f);
    EXPECT_FALSE(next.IsCompleted());
    ball->transform()->set_position({5, 0, 0});
    Frames(1, 0.02f);
    ball->transform()->set_position({1.5f, 0, 0});
    Frames(1, 0.02f);
    EXPECT_TRUE(next.IsCompleted());
}

namespace {
Promise<> TriggerThenClick(TriggerEnter2DProxy* proxy, Engine::Collider2D* c, Trace* t) {
    co_await proxy->WaitTriggerAsync();
    (*t)("entered");
    co_await Collider2DPromiseExtension::WaitClick(c);
    (*t)("clicked");
}
Promise<> WaitTrigger(TriggerEnter2DProxy* proxy, Trace* t) {
    co_await proxy->WaitTriggerAsync();
    (*t)("entered");
}
// Two routines are nested here, so the reclaim must free the outer frame as well as the one that
// waits on the proxy.
Promise<> WaitTriggerThen(TriggerEnter2DProxy* proxy, Trace* t) {
    co_await WaitTrigger(proxy, t);
    (*t)("after");
}
}  // namespace

// A routine resumed by a trigger that then waits for a click on the same collider adds the click
// proxy to the object whose handlers are being called. Handlers after it (any list capacity)
// must not be read from a moved list.
TEST_F(ColliderWaitTest, ATriggerHandlerMayAddComponentsToItsOwnObject) {
    for (int after = 0; after < 4; ++after) {
        SCOPED_TRACE(after);
        auto* gate = AddBox("Gate", 0);
        gate->set_isTrigger(true);
        auto* proxy = gate->gameObject()->AddComponent<TriggerEnter2DProxy>();
        // Disabled colliders take up places in the component list without adding contacts of their
        // own.
        for (int i = 0; i < after; ++i) gate->gameObject()->AddComponent<Engine::BoxCollider2D>()->set_enabled(false);
        auto* ball = AddBox("Ball", 5);
        Frames(2, 0.02f);
        trace.Clear();
        TriggerThenClick(proxy, gate, &trace).Forget();
        ball->transform()->set_position({1.5f, 0, 0});
        Frames(1, 0.02f);
        EXPECT_EQ(trace.Joined(), "entered");
        EXPECT_NE(gate->gameObject()->GetComponent<TavoAsyncCollider2DPointerClickHandlerProxy>(), nullptr);
        // Both objects go before the next round, which puts new boxes in the same places.
        Engine::Destroy(gate->gameObject());
        Engine::Destroy(ball->gameObject());
        Frames(1, 0.02f);
    }
}

// A wait nobody holds, on an object that goes before it completes: nothing can end it any more,
// so its frames are reclaimed, without resuming the routine.
TEST_F(ColliderWaitTest, AnUnboundWaitOnAnObjectThatGoesIsReclaimed) {
    for (bool click : {true, false}) {
        SCOPED_TRACE(click);
        trace.Clear();
        auto* gate = AddBox("Gate", 0);
        gate->set_isTrigger(true);
        auto* proxy = gate->gameObject()->AddComponent<TriggerEnter2DProxy>();
        if (click)
            ClickThen(gate, &trace, "clicked").Forget();
        else
            WaitTriggerThen(proxy, &trace).Forget();
        Frames(1);
        // The wait must really be pending here; otherwise the zero after the destroy would prove
        // nothing.
        EXPECT_GT(RoutineFrames::Live(), 0u);
        Engine::Destroy(gate->gameObject());
        Frames(2);
        EXPECT_EQ(RoutineFrames::Live(), 0u);
        EXPECT_EQ(trace.Joined(), "");
    }
}
