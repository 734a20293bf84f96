#include <gtest/gtest.h>

#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

Promise<> Await(Promise<> p, Trace* t, std::string name) {
    co_await p;
    (*t)(name);
}

Promise<> AwaitTween(Engine::TweenPtr tween, Trace* t) {
    co_await tween;
    (*t)("resumed");
}

class TweenPromiseTest : public TestSupport::AppTest {
protected:
    ~TweenPromiseTest() override {
        app.RunFrame(0.1f);
        EXPECT_EQ(RoutineFrames::Live(), 0u) << "routine frames leaked";
    }
    Engine::TweenPtr Make(float d = 1) {
        return Engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, d);
    }
    float value = 0;
};

}  // namespace

TEST_F(TweenPromiseTest, CompletesOnceAtCompletionAfterTheTweensOwnStepAndResumesAtOnce) {
    auto t = Make(0.5f);
    t->SetOnComplete([&] { trace("own step"); });  // set before ToPromise: kept, and runs first
    auto p = Await(TweenPromiseExtension::ToPromise(t), &trace, "resumed");
    t->AddOnComplete([&] { trace("after"); });
    app.RunFrame(0.25f);
    EXPECT_FALSE(p.IsCompleted());
    app.RunFrame(0.25f);
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_EQ(trace.Joined(), "own step,resumed,after");  // resumed inside the callback
}

TEST_F(TweenPromiseTest, AKillBeforeCompletionCompletesThePromiseNormally) {
    for (bool complete : {false, true}) {
        trace.Clear();
        auto t = Make();
        auto p = Await(TweenPromiseExtension::ToPromise(t), &trace, "resumed");
        app.RunFrame(0.1f);
        t->Kill(complete);
        EXPECT_TRUE(p.IsCompleted());
        EXPECT_EQ(trace.Joined(), "resumed") << complete;
    }
    auto byId = Make()->SetId("fx");
    auto p = Await(TweenPromiseExtension::ToPromise(byId), &trace, "byId");
    Engine::Tweens::KillById("fx");
    EXPECT_TRUE(p.IsCompleted());
}

TEST_F(TweenPromiseTest, TerminationKillsTheTweenWithoutCompletingAndLaterTerminationsDoNothing) {
    auto t = Make()->SetId("group");
    auto sibling = Make()->SetId("group");
    t->AddOnComplete([&] { trace("complete"); });
    t->AddOnKill([&] { trace("kill"); });
    auto routine = Await(TweenPromiseExtension::ToPromise(t), &trace, "resumed");
    app.RunFrame(0.1f);
    routine.Terminate();
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(sibling->IsActive());  // filed under the same id
    app.RunFrame(1);
    EXPECT_EQ(trace.Joined(), "kill");

    auto done = Make(0.1f);
    auto p = TweenPromiseExtension::ToPromise(done);
    app.RunFrame(0.2f);
    EXPECT_TRUE(p.IsCompleted());
    auto other = Make();
    p.Terminate();  // after completion: nothing to kill
    EXPECT_TRUE(other->IsActive());
}

TEST_F(TweenPromiseTest, AwaitingTheTweenResumesAtTheNextPostedWorkAndAKillLeavesItWaiting) {
    auto t = Make(0.1f);
    auto p = AwaitTween(t, &trace);
    // Complete the tween outside a frame: the routine waits for the next drain.
    t->Complete();
    EXPECT_EQ(trace.Joined(), "");
    app.mainContext()->Drain();
    EXPECT_EQ(trace.Joined(), "resumed");

    auto killed = Make();
    auto waiting = AwaitTween(killed, &trace);
    killed->Kill();
    app.RunFrames(3, 0.5f);
    EXPECT_FALSE(waiting.IsCompleted());
    waiting.Terminate();  // the owner ends it
}

// Forget waits from a fire-and-forget coroutine; the frame ends once the tween completed and the
// posted continuation ran (a frame left behind is reported as a leak by the sanitizer).
TEST_F(TweenPromiseTest, ForgetWaitsOnTheAwaiterAndEnds) {
    auto t = Make(0.2f);
    TweenPromiseExtension::Forget(t);
    t->SetOnComplete([&] { trace("own step"); });
    app.RunFrames(2, 0.15f);
    app.mainContext()->Drain();
    EXPECT_EQ(trace.Joined(), "own step");
}
