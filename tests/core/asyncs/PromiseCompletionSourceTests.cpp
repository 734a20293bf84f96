/*
 * Pins down when waiting routines resume, and with what value, for completion sources,
 * cancellation tokens, one-shot awaiters, event awaiters and Yield. Small coroutines wait on the
 * object under test and append a name to the shared trace, so the joined trace shows both whether
 * and in what order they went on. A completion source resumes its waiter inside SetResult, while
 * AsyncAwaiter posts the continuation, so tests of the latter run a frame or Drain before they
 * expect the resumption.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/AsyncAwaiter.h"
#include "core/asyncs/EventAwaiter.h"
#include "core/asyncs/Exceptions.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/math/Vector.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class CompletionSourceTest : public TestSupport::RoutineFramesTest<> {};

Promise<> Await(Promise<> p, Trace* t, std::string name) {
    co_await p;
    (*t)(name);
}

Promise<> AwaitOneShot(std::shared_ptr<AsyncAwaiter<>> a, Trace* t, std::string name) {
    co_await a;
    (*t)(name);
}

Promise<int> AwaitTypedOneShot(std::shared_ptr<AsyncAwaiter<int>> a) {
    int v = co_await a;
    co_return v;
}

Promise<> YieldLoop(int frames, Trace* t) {
    for (int i = 0; i < frames; ++i) {
        // A Yield made while posted work is running waits for the next run, so each frame gives
        // one tick: one frame records tick0, two more record tick1 and tick2.
        co_await Promise<>::Yield();
        (*t)("tick" + std::to_string(i));
    }
}

// Records the order of Complete, Completed and the resumed continuation.
class RecordingAwaiter : public AsyncAwaiter<> {
public:
    explicit RecordingAwaiter(Trace* t) : _t(t) {}
    // Reached when the routine waiting on this awaiter is terminated, even if Complete has already
    // posted its continuation.
    void OnTerminatePromise() override { (*_t)("stop"); }

protected:
    void Completed() override {
        (*_t)(std::string("completed, continuation posted: ") + (HasContinuation() ? "yes" : "no"));
    }

private:
    Trace* _t;
};

}  // namespace

TEST_F(CompletionSourceTest, SetResultOnTerminatedSourceDoesNothing) {
    auto s = PromiseCompletionSource<int>::Create();
    int terminates = 0;
    s.terminate().Subscribe([&] { ++terminates; });
    // Terminating the promise raises the source's terminate event once. The later SetResult
    // neither raises it again nor stores 9, so GetResult gives the default 0.
    s.promise().Terminate();
    s.SetResult(9);
    EXPECT_EQ(terminates, 1);
    EXPECT_EQ(s.promise().GetAwaiter()->GetResult(), 0);
}

TEST_F(CompletionSourceTest, TerminationFromAboveRaisesTheSourceTerminateAndCutsOff) {
    auto s = PromiseCompletionSource<>::Create();
    int terminates = 0;
    s.terminate().Subscribe([&] { ++terminates; });
    auto r = Await(s.promise(), &trace, "resumed");
    // Terminating the outer routine passes down to the promise it awaits, which raises the
    // source's event. That promise is then terminated but not completed, and the late SetResult
    // has nobody left to resume.
    r.Terminate();
    EXPECT_EQ(terminates, 1);
    EXPECT_TRUE(s.promise().IsTerminated());
    EXPECT_FALSE(s.promise().IsCompleted());
    s.SetResult();
    Drain();
    EXPECT_EQ(trace.Joined(), "");
}

TEST_F(CompletionSourceTest, SafeCompleteAndNull) {
    // A default-constructed source is empty and tests false; completing it this way must be
    // harmless.
    PromiseCompletionSource<> empty;
    PromiseCompletionSource<>::SafeCompleteAndNull(empty);
    EXPECT_FALSE(empty);

    auto var = PromiseCompletionSource<>::Create();
    // Copies share one underlying source, so held still shows the completion after var has been
    // emptied.
    auto held = var;
    PromiseCompletionSource<>::SafeCompleteAndNull(var);
    EXPECT_FALSE(var);
    EXPECT_TRUE(held.promise().IsCompleted());

    // A completion that stores a new source in the same variable keeps it.
    var = PromiseCompletionSource<>::Create();
    auto first = var;
    // The continuation runs inside SafeCompleteAndNull and assigns var while that call is still in
    // progress. Emptying the variable after completing would wipe out the new source, which the
    // checks below rule out.
    first.promise().GetAwaiter()->OnCompleted(
        Continuation([&] { var = PromiseCompletionSource<>::Create(); }));
    PromiseCompletionSource<>::SafeCompleteAndNull(var);
    ASSERT_TRUE(var);
    EXPECT_NE(var, first);
    EXPECT_FALSE(var.promise().IsCompleted());

    auto typed = PromiseCompletionSource<int>::Create();
    auto typedHeld = typed;
    PromiseCompletionSource<int>::SafeCompleteAndNull(typed, 3);
    EXPECT_FALSE(typed);
    EXPECT_EQ(typedHeld.promise().GetAwaiter()->GetResult(), 3);
}

TEST_F(CompletionSourceTest, TokenCancelsWhatIsRegisteredAtThatMoment) {
    auto k = PromiseCancellationToken::Create();
    k.Cancel();  // no handlers: nothing happens

    auto a = Promise<>::Create().WithToken(k);
    auto b = Promise<>::Create().WithToken(k);
    auto ra = Await(a, &trace, "a resumed");
    auto rb = Await(b, &trace, "b resumed");
    a.terminate().Subscribe([&] { trace("a terminated"); });
    b.terminate().Subscribe([&] { trace("b terminated"); });
    // Cancel goes through the promises in the order they were registered, and for each one the
    // terminate handlers run before its waiter resumes. The waiters do resume here, because the
    // awaited promise is terminated and not the routine awaiting it.
    k.Cancel();
    EXPECT_EQ(trace.Joined(), "a terminated,a resumed,b terminated,b resumed");

    trace.Clear();
    auto c = Promise<>::Create().WithToken(k);
    c.terminate().Subscribe([&] { trace("c terminated"); });
    // Only c reacts: the first Cancel dropped the registrations of a and b, and the token can be
    // used again.
    k.Cancel();
    EXPECT_EQ(trace.Joined(), "c terminated");
}

TEST_F(CompletionSourceTest, ThrowingCancelHandlerStopsThatPass) {
    auto k = PromiseCancellationToken::Create();
    auto a = Promise<>::Create().WithToken(k);
    auto b = Promise<>::Create().WithToken(k);
    a.terminate().Subscribe([] { throw std::runtime_error("stop"); });
    // The exception leaves Cancel before b is reached, while a already counts as terminated when
    // its handler throws.
    EXPECT_THROW(k.Cancel(), std::runtime_error);
    EXPECT_TRUE(a.IsTerminated());
    EXPECT_FALSE(b.IsTerminated());
}

TEST_F(CompletionSourceTest, OneShotAwaiterResumesAtTheNextRunOfPostedWork) {
    auto a = std::make_shared<AsyncAwaiter<>>();
    auto r = AwaitOneShot(a, &trace, "resumed");
    // Complete only posts the continuation, so the routine stands still until the frame below runs
    // the posted work.
    a->Complete();
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_FALSE(r.IsCompleted());
    Frames(1);
    EXPECT_EQ(trace.Joined(), "resumed");

    // Completed before anyone waits: the waiter goes on at once.
    auto done = std::make_shared<AsyncAwaiter<int>>();
    done->Complete(5);
    auto typed = AwaitTypedOneShot(done);
    EXPECT_TRUE(typed.IsCompleted());
    EXPECT_EQ(typed.GetAwaiter()->GetResult(), 5);
}

TEST_F(CompletionSourceTest, SecondCompleteFailsAndKeepsTheFirstResult) {
    auto a = std::make_shared<AsyncAwaiter<int>>();
    auto r = AwaitTypedOneShot(a);
    a->Complete(1);
    try {
        // The second Complete throws before it changes anything: one continuation stays pending
        // and the routine reads 1, not 2.
        a->Complete(2);
        FAIL();
    } catch (const Tavo::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "AsyncAwaiter already completed.");
    }
    EXPECT_EQ(app.mainContext()->PendingCount(), 1u);  // posted once
    Drain();
    EXPECT_EQ(r.GetAwaiter()->GetResult(), 1);
}

TEST_F(CompletionSourceTest, CompletedRunsAfterThePostAndBeforeTheContinuation) {
    auto a = std::make_shared<RecordingAwaiter>(&trace);
    auto r = AwaitOneShot(a, &trace, "resumed");
    a->Complete();
    Drain();
    EXPECT_EQ(trace.Joined("|"), "completed, continuation posted: yes|resumed");
}

// A posted continuation of a routine terminated before the post runs never resumes it.
TEST_F(CompletionSourceTest, TerminatedRoutineOnAOneShotAwaiterIsNeverResumed) {
    auto a = std::make_shared<RecordingAwaiter>(&trace);
    auto r = AwaitOneShot(a, &trace, "resumed");
    a->Complete();
    r.Terminate();
    Drain();
    Drain();
    EXPECT_EQ(trace.Joined("|"), "completed, continuation posted: yes|stop");

    // Terminated first, completed (stopped) afterwards.
    trace.Clear();
    auto b = std::make_shared<RecordingAwaiter>(&trace);
    auto rb = AwaitOneShot(b, &trace, "resumed");
    rb.Terminate();
    // Termination has already detached the waiter, so Complete finds no continuation to post,
    // hence the "no" in the trace.
    b->Complete();
    Drain();
    EXPECT_EQ(trace.Joined("|"), "stop|completed, continuation posted: no");
}

TEST_F(CompletionSourceTest, EventAwaiters) {
    EventAwaiter single;
    // Keep a copy of State before invoking, since an invoked awaiter can have it cleared, as the
    // byObject check at the end shows.
    auto state = single.State;
    single.Invoke();
    EXPECT_TRUE(state->IsCompleted());
    EXPECT_NO_THROW(single.Invoke());  // a second Invoke does nothing

    EventAwaiters events;
    // Each Enqueue under the same key gets its own awaiter. One Invoke completes all three in the
    // order they were queued, and a key that was never queued is ignored.
    auto r0 = AwaitOneShot(events.Enqueue("go")->State, &trace, "0");
    auto r1 = AwaitOneShot(events.Enqueue("go")->State, &trace, "1");
    auto r2 = AwaitOneShot(events.Enqueue("go")->State, &trace, "2");
    events.Invoke("unknown");
    events.Invoke("go");
    Drain();
    EXPECT_EQ(trace.Joined(), "0,1,2");
    // The key stays in the map with an empty list, otherwise at() would throw. The next Enqueue
    // therefore starts again at size 1.
    EXPECT_TRUE(events.GetAwaiters().at("go").empty());
    auto again = events.Enqueue("go");
    EXPECT_EQ(events.GetAwaiters().at("go").size(), 1u);

    auto object = Engine::GameObject::Create("target");
    auto byObject = events.Enqueue(*object);
    // Objects are filed under their instance ID written as a decimal string, in the same map as
    // the named events.
    EXPECT_EQ(events.GetAwaiters().count(std::to_string(object->GetInstanceID())), 1u);
    events.Invoke(*object);
    EXPECT_TRUE(byObject->State == nullptr);
}

TEST_F(CompletionSourceTest, YieldCompletesAtTheNextRunOfPostedWork) {
    auto y = Promise<>::Yield();
    EXPECT_FALSE(y.IsCompleted());
    Frames(1);
    EXPECT_TRUE(y.IsCompleted());

    auto loop = YieldLoop(3, &trace);
    EXPECT_EQ(trace.Joined(), "");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "tick0");
    Frames(2);
    EXPECT_EQ(trace.Joined(), "tick0,tick1,tick2");
    EXPECT_TRUE(loop.IsCompleted());

    // Terminated while it waits: never resumed, frame reclaimed at the drain.
    trace.Clear();
    auto stopped = YieldLoop(3, &trace);
    stopped.Terminate();
    Frames(2);
    EXPECT_EQ(trace.Joined(), "");
}

namespace {
template <class T>
Promise<T> AwaitValue(PromiseCompletionSource<T> s, Trace* t) {
    // Termination leaves this coroutine suspended here for good, so co_return never supplies a
    // value and the caller reads the default.
    T v = co_await s.promise();
    (*t)("resumed");
    co_return v;
}
}  // namespace

// The value types the minigames use: each resumes its waiter at once, inside SetResult.
TEST_F(CompletionSourceTest, TypedSourcesOfTheMinigames) {
    auto b = PromiseCompletionSource<bool>::Create();
    auto i = PromiseCompletionSource<int32_t>::Create();
    auto v = PromiseCompletionSource<Engine::Vector2Int>::Create();
    auto rb = AwaitValue(b, &trace);
    auto ri = AwaitValue(i, &trace);
    auto rv = AwaitValue(v, &trace);
    // No frame is run between SetResult and the check, which proves that the waiter resumed inside
    // the call.
    b.SetResult(true);
    EXPECT_EQ(trace.Joined(), "resumed");
    i.SetResult(-7);
    v.SetResult(Engine::Vector2Int{3, 4});
    EXPECT_EQ(trace.Joined(), "resumed,resumed,resumed");
    EXPECT_TRUE(rb.GetAwaiter()->GetResult());
    EXPECT_EQ(ri.GetAwaiter()->GetResult(), -7);
    EXPECT_EQ(rv.GetAwaiter()->GetResult(), (Engine::Vector2Int{3, 4}));
    // Terminated: the defaults.
    auto tv = PromiseCompletionSource<Engine::Vector2Int>::Create();
    auto rtv = AwaitValue(tv, &trace);
    rtv.Terminate();
    EXPECT_EQ(rtv.GetAwaiter()->GetResult(), (Engine::Vector2Int{}));
}
