/*
 * Exercises the runner that starts routines on a game object: restart, cancellation, destruction,
 * waiting for all or any, and failure reporting. RoutineOf binds a Scenario method to a target and
 * arguments, and the runner tells routines apart by method and target, not by arguments. Tests
 * hold the routines back with completion sources, release or cancel them, then read the trace, the
 * termination flags and the exception log to see which runs lived on. Sources resume their waiters
 * inside SetResult, so many checks need no frame in between.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/PromiseCompletionSource.h"
#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "core/asyncs/Timeline.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class PromiseRunnerTest : public TestSupport::RoutineFramesTest<> {};

// A scene component with routines the tests start on its object.
class Scenario : public Engine::Component {
public:
    Trace* t = nullptr;
    // Holds the gate of the latest WaitGate run only. A test that needs the gate of an earlier run
    // must copy it before starting another.
    PromiseCompletionSource<> gate;

    Promise<> WaitGate(std::string name) {
        (*t)(name + " start");
        gate = PromiseCompletionSource<>::Create();
        co_await gate.promise();
        (*t)(name + " resumed");
    }
    Promise<> WaitDelay(float seconds) {
        co_await Timeline::Delay(seconds);
        (*t)("delay resumed");
    }
    Promise<> WaitSource(PromiseCompletionSource<> s, std::string name) {
        co_await s.promise();
        (*t)(name + " done");
    }
    Promise<> Immediate(std::string name) {
        (*t)(name + " ran");
        co_return;
    }
    Promise<> FailAfter(PromiseCompletionSource<> s) {
        co_await s.promise();
        throw std::runtime_error("routine failed");
    }
    Promise<> FailAtOnce() {
        // The co_return below is never reached, but it makes this method a coroutine, so the
        // exception is stored in the returned promise instead of leaving the call.
        throw std::runtime_error("failed at once");
        co_return;
    }
    // Without a co_ keyword this is a plain function: it throws straight at its caller, before any
    // promise exists. The runner has to handle this separately from a failed promise.
    Promise<> DelegateThrows() { throw std::runtime_error("delegate threw"); }
};

}  // namespace

TEST_F(PromiseRunnerTest, RestartTerminatesTheEarlierRunOnTheSameObjectOnly) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    auto* p = Engine::GameObject::Create("p")->AddComponent<Scenario>();
    o->t = p->t = &trace;
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::WaitGate>(o, std::string("first")));
    // Copied now because the "second" run replaces o->gate.
    auto firstGate = o->gate;
    PromiseExtension::Promise(p->gameObject(), RoutineOf<&Scenario::WaitGate>(p, std::string("other")));
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::WaitGate>(o, std::string("second")));
    EXPECT_TRUE(firstGate.promise().IsTerminated());
    // Completing the terminated gate resumes nothing, so "first resumed" is missing from the
    // trace. The run on p goes on, since a restart looks only at the object it was started on.
    firstGate.SetResult();
    o->gate.SetResult();
    p->gate.SetResult();
    Frames(1);
    EXPECT_EQ(trace.Joined(), "first start,other start,second start,second resumed,other resumed");
}

TEST_F(PromiseRunnerTest, DestroyingTheObjectTerminatesItsRoutinesAndLeaksNothing) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::WaitDelay>(o, 0.1f));
    EXPECT_EQ(RoutineFrames::Live(), 2u);  // the routine and the runner's wait
    Engine::Destroy(o->gameObject());
    Frames(20);
    EXPECT_EQ(trace.Joined(), "");
    // The delay's entry on the update clock must go as well as the coroutine frames, or the clock
    // would keep an entry for a dead routine.
    EXPECT_EQ(Timeline::Service().updateClock().PendingCount(), 0u);
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}

TEST_F(PromiseRunnerTest, FailuresAreReportedOnce) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    auto s = PromiseCompletionSource<>::Create();
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::FailAtOnce>(o));
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::DelegateThrows>(o));
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::FailAfter>(o, s));
    // The first two fail while they are being started and are logged by now. The third still waits
    // for s and is logged inside SetResult.
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 2u);
    s.SetResult();
    auto lines = log.Lines(Engine::LogLevel::Exception);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("failed at once"), std::string::npos);
    EXPECT_NE(lines[1].find("delegate threw"), std::string::npos);
    EXPECT_NE(lines[2].find("routine failed"), std::string::npos);
    // Further frames must not report the same failures again.
    Frames(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 3u);
}

TEST_F(PromiseRunnerTest, CancelByRoutineAndAll) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    auto a = PromiseCompletionSource<>::Create();
    auto b = PromiseCompletionSource<>::Create();
    // Kept in a variable because CancelPromise finds the run to end by its routine.
    auto ra = RoutineOf<&Scenario::WaitSource>(o, a, std::string("a"));
    PromiseExtension::Promise(o->gameObject(), ra);
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::WaitGate>(o, std::string("g")));
    PromiseExtension::CancelPromise(o->gameObject(), ra);
    EXPECT_TRUE(a.promise().IsTerminated());
    EXPECT_FALSE(o->gate.promise().IsTerminated());
    // Ends whatever still runs on the object, here the WaitGate run that the single cancel left
    // alone.
    PromiseExtension::CancelAllPromises(o->gameObject());
    EXPECT_TRUE(o->gate.promise().IsTerminated());
    // Tokens stay usable.
    PromiseExtension::Promise(o->gameObject(), RoutineOf<&Scenario::WaitSource>(o, b, std::string("b")));
    b.SetResult();
    Frames(1);
    EXPECT_EQ(trace.Joined(), "g start,b done");
}

TEST_F(PromiseRunnerTest, PromiseAllEndsWhenEveryRoutineHasEnded) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    // With no routines there is nothing to wait for, so the promise is complete on return.
    auto empty = PromiseExtension::PromiseAll(o->gameObject(), {});
    EXPECT_TRUE(empty.IsCompleted());

    auto a = PromiseCompletionSource<>::Create();
    auto b = PromiseCompletionSource<>::Create();
    auto c = PromiseCompletionSource<>::Create();
    auto* other = Engine::GameObject::Create("other")->AddComponent<Scenario>();
    other->t = &trace;
    // The same method on another target is another routine (one method on one target is one).
    auto rb = RoutineOf<&Scenario::WaitSource>(other, b, std::string("b"));
    // All three are started on o's object, even rb, whose target sits on another one. Runs belong
    // to the object they were started on, so rb is cancelled through o below.
    auto all = PromiseExtension::PromiseAll(o->gameObject(),
                                            {RoutineOf<&Scenario::WaitSource>(o, a, std::string("a")), rb,
                                             RoutineOf<&Scenario::FailAfter>(o, c)});
    a.SetResult();
    EXPECT_FALSE(all.IsCompleted());
    PromiseExtension::CancelPromise(o->gameObject(), rb);  // terminated counts as ended
    EXPECT_FALSE(all.IsCompleted());
    c.SetResult();  // failed: reported, and counts as ended
    EXPECT_TRUE(all.IsCompleted());
    // Only the failed routine is logged; the cancelled one ends silently.
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
}

TEST_F(PromiseRunnerTest, PromiseAnyWithCancelOthers) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    auto a = PromiseCompletionSource<>::Create();
    auto b = PromiseCompletionSource<>::Create();
    a.terminate().Subscribe([&] { trace("a terminated"); });
    auto* other = Engine::GameObject::Create("other")->AddComponent<Scenario>();
    other->t = &trace;
    auto rb = RoutineOf<&Scenario::WaitSource>(other, b, std::string("b"));
    auto any = PromiseExtension::PromiseAnyWithCancelOthers(
        o->gameObject(), {RoutineOf<&Scenario::WaitSource>(o, a, std::string("a")), rb});
    any.GetAwaiter()->OnCompleted(Continuation([&] { trace("awaiting code resumed"); }));
    // The order matters: the winner finishes, then the awaiting code resumes, and only then are
    // the others terminated. Code waiting on the result therefore runs while the losing routines
    // are still alive.
    b.SetResult();
    EXPECT_EQ(trace.Joined(), "b done,awaiting code resumed,a terminated");
    // The result is the winning routine itself, comparable with the one passed in.
    EXPECT_EQ(any.GetAwaiter()->GetResult(), rb);
}

TEST_F(PromiseRunnerTest, PromiseAnyEdgeCases) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    o->t = &trace;
    // A routine with no pending await wins during the start; later ones run on.
    auto a = PromiseCompletionSource<>::Create();
    auto first = RoutineOf<&Scenario::Immediate>(o, std::string("i"));
    auto any = PromiseExtension::PromiseAnyWithCancelOthers(
        o->gameObject(), {first, RoutineOf<&Scenario::WaitSource>(o, a, std::string("a"))});
    // The first routine ends while it is being started, yet the second is still started and is not
    // cancelled, unlike a loser in the test above. It ends only through the SetResult below.
    EXPECT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.GetAwaiter()->GetResult(), first);
    EXPECT_FALSE(a.promise().IsTerminated());
    a.SetResult();

    // Failures do not win; when all failed it ends with no routine.
    auto s = PromiseCompletionSource<>::Create();
    auto failing = PromiseExtension::PromiseAny(o->gameObject(), {RoutineOf<&Scenario::FailAfter>(o, s)});
    EXPECT_FALSE(failing.IsCompleted());
    s.SetResult();
    EXPECT_TRUE(failing.IsCompleted());
    // With no winner the result is an empty routine, which tests false.
    EXPECT_FALSE(failing.GetAwaiter()->GetResult());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
}

TEST_F(PromiseRunnerTest, ComponentProxyRestartEndsTheEarlierRunOfThatRoutineForThatComponentOnly) {
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    auto* sibling = o->gameObject()->AddComponent<Scenario>();
    o->t = sibling->t = &trace;
    auto a = PromiseCompletionSource<>::Create();
    auto b = PromiseCompletionSource<>::Create();
    auto c = PromiseCompletionSource<>::Create();
    // Passes the component itself instead of its game object, so the run is bound to that
    // component and listed in the proxy.
    auto bound = [](Scenario* s) { return static_cast<const Engine::Component*>(s); };
    PromiseExtension::Promise(bound(o), RoutineOf<&Scenario::WaitSource>(o, a, std::string("a")));
    PromiseExtension::Promise(bound(sibling), RoutineOf<&Scenario::WaitSource>(sibling, c, std::string("c")));
    PromiseExtension::Promise(bound(o), RoutineOf<&Scenario::WaitSource>(o, b, std::string("b")));
    PromiseExtension::Promise(bound(o), RoutineOf<&Scenario::WaitGate>(o, std::string("g")));
    // One proxy on the game object serves both components, so its count covers the runs of o and
    // sibling together.
    auto* proxy = o->gameObject()->GetComponent<PromiseRunnerComponentProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(a.promise().IsTerminated());  // the restart ended it
    EXPECT_FALSE(c.promise().IsTerminated());  // another component's run of the same method
    // The three are b, g and c: the restart took a off the list when it started b.
    EXPECT_EQ(proxy->Count(), 3u);
    c.SetResult();
    EXPECT_EQ(proxy->Count(), 2u);  // finished runs leave the list
    // Destroying the object ends the remaining runs, b and g, so neither "b done" nor "g resumed"
    // reaches the trace.
    Engine::Destroy(o->gameObject());
    Frames(2);
    EXPECT_TRUE(b.promise().IsTerminated());
    EXPECT_EQ(trace.Joined(), "g start,c done");
}

TEST_F(PromiseRunnerTest, ForgetReportsAFailure) {
    auto s = PromiseCompletionSource<>::Create();
    auto* o = Engine::GameObject::Create("o")->AddComponent<Scenario>();
    // o->t may stay null here, because FailAfter never writes to the trace. The run is tied to no
    // object, and its failure still reaches the log.
    PromiseExtension::Forget(o->FailAfter(s));
    s.SetResult();
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);

    PromiseCancellationToken token;
    // The token starts out empty. WithToken fills the caller's variable with a usable token, which
    // can then cancel the promise.
    auto p = PromiseExtension::WithToken(Promise<>::Create(), token);
    ASSERT_TRUE(token);
    token.Cancel();
    EXPECT_TRUE(p.IsTerminated());
}
