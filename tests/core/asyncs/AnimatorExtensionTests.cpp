#include <gtest/gtest.h>

#include "core/asyncs/AnimatorExtension.h"
#include "core/asyncs/TavoAsyncAnimatorProxy.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using Engine::Animator;
using TestSupport::Trace;

namespace {

Promise<> Await(Promise<> p, Trace* t, std::string name) {
    co_await p;
    (*t)(name);
}

// Waits for A, then, from the resumed routine, starts a second wait for A.
Promise<> Chain(Animator* a, Trace* t) {
    co_await AnimatorExtension::WaitStateAsync(a, "A", 0);
    (*t)("first");
    co_await AnimatorExtension::WaitStateAsync(a, "A", 0);
    (*t)("second");
}

class AnimatorWaitTest : public TestSupport::RoutineFramesTest<TestSupport::Reclaim::Frame> {
protected:
    AnimatorWaitTest() {
        auto ctl = std::make_shared<Engine::AnimatorController>();
        Engine::AnimatorLayer layer;
        for (const char* n : {"A", "B", "C"}) {
            Engine::AnimatorState s;
            s.name = n;
            layer.states.push_back(s);
        }
        // B -> C on the trigger, over 0.05 s: B stays current for the first check.
        layer.states[1].transitions.push_back(
            {"C", {{Engine::AnimatorConditionMode::If, "Go", 0}}, false, 1, 0.05f});
        ctl->parameters.push_back({"Go", Engine::AnimatorParameterType::Trigger});
        ctl->layers.push_back(layer);
        animator = Engine::GameObject::Create("animated")->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(ctl);
        app.RunFrame(0.1f);  // in A
    }
    // Play applies at this frame's evaluation; the proxy checks after it.
    void Step(const char* state = nullptr) {
        if (state) animator->Play(state);
        app.RunFrame(0.1f);
    }
    TavoAsyncAnimatorProxy* proxy() { return animator->GetComponent<TavoAsyncAnimatorProxy>(); }

    Animator* animator;
};

}  // namespace

TEST_F(AnimatorWaitTest, WaitStateCompletesAtTheNextCheckNotInsideTheCall) {
    auto p = Await(AnimatorExtension::WaitStateAsync(animator, "A", 0), &trace, "inA");
    EXPECT_FALSE(p.IsCompleted());
    ASSERT_NE(proxy(), nullptr);
    EXPECT_TRUE(proxy()->enabled());
    Step();
    EXPECT_EQ(trace.Joined(), "inA");
    EXPECT_FALSE(proxy()->enabled());  // idle again
}

TEST_F(AnimatorWaitTest, BareNameAndFullPathMatchTheSameState) {
    Await(AnimatorExtension::WaitStateAsync(animator, "Base Layer.B", 0), &trace, "path").Forget();
    Await(AnimatorExtension::WaitStateAsync(animator, Animator::StringToHash("B"), 0), &trace, "hash")
        .Forget();
    Step();
    EXPECT_EQ(trace.Joined(), "");
    Step("B");
    EXPECT_EQ(trace.Joined(), "hash,path");  // same frame, the later wait first
}

TEST_F(AnimatorWaitTest, EnterNeedsAChangeIntoTheStateAndRemembersStatesOnTheWay) {
    Await(AnimatorExtension::WaitStateEnterAsync(animator, "A", 0), &trace, "enterA").Forget();
    Await(AnimatorExtension::WaitStateEnterAsync(animator, "C", 0), &trace, "enterC").Forget();
    Step();  // still A: being in it at the start does not count
    Step("B");
    EXPECT_EQ(trace.Joined(), "");
    Step("C");
    EXPECT_EQ(trace.Joined(), "enterC");
    Step("A");
    EXPECT_EQ(trace.Joined(), "enterC,enterA");
}

TEST_F(AnimatorWaitTest, FinishCompletesAfterTheStateWasSeenAndLeftButNotForAnUnseenVisit) {
    Await(AnimatorExtension::WaitStateFinishAsync(animator, "B", 0), &trace, "finishB").Forget();
    // Enter B and leave it within one frame's evaluation: the check never sees B.
    animator->Play("B");
    animator->Update(0);
    animator->Play("C");
    Step();
    EXPECT_EQ(trace.Joined(), "");
    Step("B");
    EXPECT_EQ(trace.Joined(), "");
    Step("A");
    EXPECT_EQ(trace.Joined(), "finishB");
}

TEST_F(AnimatorWaitTest, AWaitStartedFromAResumedRoutineIsPolledFromTheNextFrame) {
    Chain(animator, &trace).Forget();
    Step();  // the second wait would hold too, but it is not polled in the check that started it
    EXPECT_EQ(trace.Joined(), "first");
    EXPECT_TRUE(proxy()->enabled());  // the new wait keeps it on
    Step();
    EXPECT_EQ(trace.Joined(), "first,second");
    EXPECT_FALSE(proxy()->enabled());
    auto pending = Await(AnimatorExtension::WaitStateAsync(animator, "C", 0), &trace, "C");
    EXPECT_TRUE(proxy()->enabled());  // the next wait enables it again
    pending.Terminate();
}

TEST_F(AnimatorWaitTest, ATerminatedWaitStaysPolledAndItsRoutineNeverResumes) {
    auto routine = Await(AnimatorExtension::WaitStateAsync(animator, "C", 0), &trace, "resumed");
    routine.Terminate();
    Step();
    EXPECT_EQ(proxy()->PendingCount(), 1u);
    EXPECT_TRUE(proxy()->enabled());
    Step("C");
    EXPECT_EQ(proxy()->PendingCount(), 0u);
    EXPECT_FALSE(proxy()->enabled());
    EXPECT_EQ(trace.Joined(), "");
}

TEST_F(AnimatorWaitTest, SetTriggerWaitsUntilTheStateAfterTheTriggerHasEnded) {
    Step("B");
    auto p = Await(AnimatorExtension::SetTriggerAsync(animator, "Go", 0), &trace, "done");
    Step();  // the transition to C starts; B is still current
    Step();  // C: B was left
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("C"));
    EXPECT_EQ(trace.Joined(), "");
    Step();
    Step("A");  // C left
    EXPECT_EQ(trace.Joined(), "done");
}

TEST_F(AnimatorWaitTest, ANullAnimatorIsAnError) {
    EXPECT_THROW(AnimatorExtension::WaitStateAsync(nullptr, "A", 0).Forget(), std::invalid_argument);
}
