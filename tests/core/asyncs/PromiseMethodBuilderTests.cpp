/*
 * Exercises coroutines that return a Promise: how the promise settles when the body returns or
 * throws, what a suspended routine registers with the promise it waits on, and when its frame is
 * freed. The helper routines write to a Trace, and a Recorder local adds an entry when its frame's
 * locals die, so one joined string shows the order of resumptions and destructions.
 * RoutineFrames::Live() counts the frames not yet destroyed. A routine that runs to its end gives
 * its frame back at once, while a terminated or abandoned one needs a Drain() before it is counted
 * out.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/AsyncAwaiter.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class PromiseMethodBuilderTest : public TestSupport::RoutineFramesTest<> {};

// Lives as a local in a coroutine frame, so its destructor reports either the normal end of the
// body or the destruction of a suspended frame. The Trace must outlive that frame.
struct Recorder {
    Trace* t;
    std::string name;
    ~Recorder() { (*t)(name + " destroyed"); }
};

Promise<int> Immediate(int v) { co_return v * 2; }

Promise<> ThrowsAtOnce() {
    throw std::runtime_error("first segment");
    // Never reached, but the keyword makes this function a coroutine. Without it the throw would
    // pass straight to the caller instead of being stored in the returned promise.
    co_return;
}

Promise<> Rethrower(Promise<> inner, Trace* t) {
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        (*t)(std::string("caught ") + e.what());
        // A bare throw passes on the same exception object; throwing e would create a copy with
        // another address, and the test compares addresses.
        throw;
    }
}

Promise<> TwoWaits(Promise<> first, Promise<> second, Trace* t) {
    co_await first;
    (*t)("after first");
    co_await second;
    (*t)("after second");
}

Promise<> Leaf(PromiseCompletionSource<> s, Trace* t, std::string name) {
    Recorder r{t, name + " frame"};
    co_await s.promise();
    (*t)(name + " resumed");
}

Promise<> Outer(PromiseCompletionSource<> s, Trace* t) {
    co_await Leaf(s, t, "inner");
    (*t)("outer resumed");
}

Promise<> AwaitAndRecord(Promise<> p, Trace* t, std::string name) {
    co_await p;
    (*t)(name);
}

Promise<int> TypedOuter(PromiseCompletionSource<int> s) {
    int v = co_await s.promise();
    co_return v + 100;
}

// Each level awaits the next one down and depth 0 awaits the leaf, so Chain(n) suspends n + 1
// frames. Each adds one after its wait, which makes 1001 for a depth of 1000.
Promise<> Chain(int depth, PromiseCompletionSource<> leaf, int* resumed) {
    if (depth == 0)
        co_await leaf.promise();
    else
        co_await Chain(depth - 1, leaf, resumed);
    ++*resumed;
}

Promise<> ManySettled(int n, int* count) {
    auto done = Promise<int>::Create();
    done.SetResult(1);
    // The promise is already settled, so each turn adds 1 without suspending. If each await
    // resumed the routine through a nested call, a large n would exhaust the stack.
    for (int i = 0; i < n; ++i) *count += co_await done;
}

Promise<> LocalsGoneBeforeWaiterRuns(PromiseCompletionSource<> s, Trace* t) {
    Recorder r{t, "local"};
    co_await s.promise();
}

}  // namespace

TEST_F(PromiseMethodBuilderTest, NoIncompleteWaitReturnsACompletedPromise) {
    auto p = Immediate(21);
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_EQ(p.GetAwaiter()->GetResult(), 42);
}

TEST_F(PromiseMethodBuilderTest, FirstSegmentThrowFailsThePromiseWithTheSameException) {
    Promise<> p;
    EXPECT_NO_THROW(p = ThrowsAtOnce());
    ASSERT_TRUE(p.IsCompleted());
    // Keeps only the address, for comparison after the handler has ended; p stays in scope and
    // still holds the exception.
    const std::exception* original = nullptr;
    try {
        p.GetAwaiter()->GetResult();
    } catch (const std::exception& e) {
        original = &e;
    }
    auto outer = Rethrower(p, &trace);
    EXPECT_EQ(trace.Joined(), "caught first segment");
    try {
        outer.GetAwaiter()->GetResult();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(&e, original);
    }
}

TEST_F(PromiseMethodBuilderTest, ListenerBookkeeping) {
    auto first = Promise<>::Create();
    auto second = Promise<>::Create();
    auto r = TwoWaits(first, second, &trace);
    // A suspended routine lists the awaiter it waits on as a terminate listener, which is the path
    // termination takes downwards. Moving from first to second replaces the entry, so the count
    // stays at 1.
    ASSERT_EQ(r.GetAwaiter()->TerminateListenerCount(), 1u);
    EXPECT_EQ(r.GetAwaiter()->terminateListeners()[0], first.GetAwaiter());
    first.SetResult();
    ASSERT_EQ(r.GetAwaiter()->TerminateListenerCount(), 1u);
    EXPECT_EQ(r.GetAwaiter()->terminateListeners()[0], second.GetAwaiter());
    second.SetResult();
    EXPECT_EQ(trace.Joined(), "after first,after second");
    EXPECT_EQ(r.GetAwaiter()->TerminateListenerCount(), 1u);  // the last awaiter stays

    // A completed wait registers nothing.
    auto done = Promise<>::Create();
    done.SetResult();
    // Both waits find a completed promise, so the routine never suspends and its listener list
    // stays empty, where the suspended routine above left one entry behind.
    auto s = TwoWaits(done, done, &trace);
    EXPECT_TRUE(s.IsCompleted());
    EXPECT_EQ(s.GetAwaiter()->TerminateListenerCount(), 0u);
    EXPECT_EQ(done.GetAwaiter()->ContinuationCount(), 0u);
}

// Termination of the outer routine cuts off the inner one: neither ever resumes, whatever later
// happens below (completion, failure, or a token of the inner promise's own), and both frames
// are reclaimed at the next drain.
TEST_F(PromiseMethodBuilderTest, TerminatedRoutineIsNeverResumed) {
    struct Case {
        const char* name;
        std::function<void(PromiseCompletionSource<>&, Promise<>& inner,
                           PromiseCancellationToken& innerToken)>
            later;
    };
    const Case cases[] = {
        {"leaf completes", [](auto& s, auto&, auto&) { s.SetResult(); }},
        {"leaf fails",
         [](auto& s, auto&, auto&) {
             s.promise().SetException(std::make_exception_ptr(std::runtime_error("x")));
         }},
        {"inner fails", [](auto&, auto& inner,
                           auto&) { inner.SetException(std::make_exception_ptr(std::runtime_error("x"))); }},
        {"inner's own token cancels", [](auto&, auto&, auto& k) { k.Cancel(); }},
        {"leaf terminated", [](auto& s, auto&, auto&) { s.promise().Terminate(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        auto s = PromiseCompletionSource<>::Create();
        auto outer = Outer(s, &trace);
        // Outer does not hand out its inner promise, so the test takes it from the listener list,
        // where index 0 is what outer waits on. The downcast is valid because Leaf returns a
        // Promise<>.
        auto inner = Promise<>(
            std::static_pointer_cast<PromiseAwaiter<void>>(outer.GetAwaiter()->terminateListeners()[0]));
        auto innerToken = PromiseCancellationToken::Create();
        (void)inner.WithToken(innerToken);
        auto waiter = AwaitAndRecord(outer, &trace, "waiter resumed");
        EXPECT_EQ(RoutineFrames::Live(), 3u);

        outer.Terminate();
        // Terminating outer settles it and resumes its waiter within the call. Inner is only cut
        // off: marked as terminated, but not completed.
        EXPECT_EQ(trace.Joined(), "waiter resumed");
        EXPECT_TRUE(inner.IsTerminated());
        EXPECT_FALSE(inner.IsCompleted());
        EXPECT_TRUE(s.promise().IsTerminated());

        c.later(s, inner, innerToken);
        Drain();
        EXPECT_EQ(trace.Joined(), "waiter resumed,inner frame destroyed");
        EXPECT_EQ(RoutineFrames::Live(), 0u);
    }
}

TEST_F(PromiseMethodBuilderTest, TypedTerminatedRoutineYieldsTheDefault) {
    auto s = PromiseCompletionSource<int>::Create();
    auto r = TypedOuter(s);
    s.SetResult(1);
    // The value 1 plus 100. The terminated routine below yields 0 and not 100, which shows that it
    // did not go on with a default v.
    EXPECT_EQ(r.GetAwaiter()->GetResult(), 101);

    auto s2 = PromiseCompletionSource<int>::Create();
    auto r2 = TypedOuter(s2);
    r2.Terminate();
    EXPECT_TRUE(r2.IsCompleted());
    EXPECT_EQ(r2.GetAwaiter()->GetResult(), 0);
    s2.SetResult(5);  // cut off: ignored
    EXPECT_EQ(r2.GetAwaiter()->GetResult(), 0);
    Drain();
}

namespace {
struct SelfTerminating {
    Promise<> self;
    Trace* t;
    Promise<> Run(Promise<> first, Promise<> second) {
        co_await first;
        // self is assigned only when Run() returns at its first suspension, so first must still be
        // pending when Run() is called; otherwise this handle would be empty.
        self.Terminate();  // e.g. a restart of itself through the runner
        (*t)("runs on to its next suspension");
        co_await second;
        (*t)("never");
    }
};
}  // namespace

TEST_F(PromiseMethodBuilderTest, RoutineTerminatedWhileRunningStopsAtItsNextSuspension) {
    SelfTerminating st{{}, &trace};
    auto first = Promise<>::Create();
    auto second = Promise<>::Create();
    st.self = st.Run(first, second);
    first.SetResult();
    EXPECT_EQ(trace.Joined(), "runs on to its next suspension");
    // The routine stopped at the second co_await without registering there, so completing second
    // has nothing to resume.
    EXPECT_EQ(second.GetAwaiter()->ContinuationCount(), 0u);
    second.SetResult();
    Drain();
    EXPECT_EQ(trace.Joined(), "runs on to its next suspension");
    st.self = {};
}

TEST_F(PromiseMethodBuilderTest, FrameIsDestroyedBeforeTheWaiterResumes) {
    auto s = PromiseCompletionSource<>::Create();
    auto r = LocalsGoneBeforeWaiterRuns(s, &trace);
    auto w = AwaitAndRecord(r, &trace, "waiter");
    s.SetResult();
    EXPECT_EQ(trace.Joined(), "local destroyed,waiter");
}

TEST_F(PromiseMethodBuilderTest, ThousandDeepChainResumesAndTerminates) {
    int resumed = 0;
    auto leaf = PromiseCompletionSource<>::Create();
    auto top = Chain(1000, leaf, &resumed);
    EXPECT_EQ(RoutineFrames::Live(), 1001u);
    leaf.SetResult();
    EXPECT_EQ(resumed, 1001);
    EXPECT_TRUE(top.IsCompleted());
    // A chain that ends normally frees its frames during SetResult(); the terminated chain below
    // is counted only after Drain().
    EXPECT_EQ(RoutineFrames::Live(), 0u);

    resumed = 0;
    auto leaf2 = PromiseCompletionSource<>::Create();
    int leafTerminated = 0;
    leaf2.terminate().Subscribe([&] { ++leafTerminated; });
    auto top2 = Chain(1000, leaf2, &resumed);
    top2.Terminate();
    EXPECT_EQ(leafTerminated, 1);
    leaf2.SetResult();
    Drain();
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}

TEST_F(PromiseMethodBuilderTest, SettledAwaitsDoNotGrowTheStack) {
    int count = 0;
    auto p = ManySettled(100000, &count);
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_EQ(count, 100000);
}

TEST_F(PromiseMethodBuilderTest, HandlerThrowingAtARoutinesEndIsReportedOnce) {
    auto s = PromiseCompletionSource<>::Create();
    auto r = AwaitAndRecord(s.promise(), &trace, "ended");
    r.finish().Subscribe([](const Promise<>&) { throw std::runtime_error("finish handler"); });
    // The handler fails while the routine's promise is being settled at the end of its body. The
    // error goes to the log and does not travel out through SetResult() on the source.
    EXPECT_NO_THROW(s.SetResult());
    EXPECT_EQ(trace.Joined(), "ended");
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
    EXPECT_TRUE(log.Contains("finish handler"));
}

TEST_F(PromiseMethodBuilderTest, DestroyingAPendingStateWithASuspendedFrameReclaimsIt) {
    {
        auto s = PromiseCompletionSource<>::Create();
        auto r = AwaitAndRecord(s.promise(), &trace, "never");
        s.promise().Terminate();  // the routine resumes and ends normally
    }
    // The entry named never does appear: terminating the awaited promise completes it, so the
    // routine waiting on it goes on.
    EXPECT_EQ(trace.Joined(), "never");
    // A routine terminated while it waits on a one-shot awaiter: its frame is reclaimed.
    {
        auto a = std::make_shared<AsyncAwaiter<>>();
        // The awaiter is passed as a parameter because parameters are copied into the coroutine
        // frame. A capture would live in the lambda object, a temporary destroyed at the end of
        // this statement while the routine is still suspended.
        auto r = [](std::shared_ptr<AsyncAwaiter<>> aw) -> Promise<> { co_await aw; }(a);
        r.Terminate();
    }
    Drain();
}

namespace {
// A producer that hands out the promise of the source it holds, as a window or a loader does.
struct Producer {
    PromiseCompletionSource<> source = PromiseCompletionSource<>::Create();
    Promise<> Wait() const { return source.promise(); }
};

Promise<> WaitForProducer(const Producer* p, Trace* t, std::string name) {
    Recorder r{t, name + " frame"};
    // p is read only before the suspension, so the Producer may be destroyed while the routine
    // waits. The promise returned by Wait() is a temporary that stays in the frame until the
    // co_await is over, so the suspended frame itself refers to what it waits on.
    co_await p->Wait();
    (*t)(name + " resumed");
}

Promise<> WaitThroughInner(const Producer* p, Trace* t) {
    Recorder r{t, "outer frame"};
    co_await WaitForProducer(p, t, "inner");
    (*t)("outer resumed");
}
}  // namespace

// A source dropped without completing: once nothing outside can complete, terminate, cancel or
// read the chain of routines waiting on it, their frames are destroyed without resuming (the
// leak checker sees any that are not). While anything outside still reaches the chain it stays,
// and ends the usual way.
TEST_F(PromiseMethodBuilderTest, DroppedSourceReclaimsTheFramesNothingCanEnd) {
    struct Case {
        const char* name;
        bool nested;
        bool dropResultFirst;
    };
    const Case cases[] = {
        {"one routine, source dropped last", false, false},
        {"one routine, result dropped last", false, true},
        {"two-deep chain, source dropped last", true, false},
        {"two-deep chain, result dropped last", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        auto producer = std::make_unique<Producer>();
        Promise<> result = c.nested ? WaitThroughInner(producer.get(), &trace)
                                    : WaitForProducer(producer.get(), &trace, "inner");
        EXPECT_EQ(RoutineFrames::Live(), c.nested ? 2u : 1u);
        if (c.dropResultFirst) result = {};
        producer.reset();
        // In the dropResultFirst cases the handle is already empty and this changes nothing; in
        // the others it lets go of the last outside reference.
        result = {};
        Drain();
        EXPECT_EQ(RoutineFrames::Live(), 0u);
        // Abandoned chains are torn down from the inside out, the opposite of the order after
        // Terminate() in the next test.
        EXPECT_EQ(trace.Joined(),
                  c.nested ? "inner frame destroyed,outer frame destroyed" : "inner frame destroyed");
    }
}

TEST_F(PromiseMethodBuilderTest, AChainReachableFromOutsideOutlivesItsDroppedSource) {
    // The result is still held: terminating it from above still reaches both frames.
    auto producer = std::make_unique<Producer>();
    auto result = WaitThroughInner(producer.get(), &trace);
    producer.reset();
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 2u);
    result.Terminate();
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 0u);
    EXPECT_EQ(trace.Joined(), "outer frame destroyed,inner frame destroyed");

    // A token on the result reaches it too, though no handle does.
    trace.Clear();
    producer = std::make_unique<Producer>();
    // The promise handle is discarded below, which leaves the token's registration as the only way
    // in once the producer is gone.
    auto token = PromiseCancellationToken::Create();
    (void)WaitForProducer(producer.get(), &trace, "inner").WithToken(token);
    producer.reset();
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 1u);
    token.Cancel();
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 0u);
    EXPECT_EQ(trace.Joined(), "inner frame destroyed");

    // The source still held while every result is dropped: completing it resumes the chain.
    trace.Clear();
    producer = std::make_unique<Producer>();
    (void)WaitThroughInner(producer.get(), &trace);
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 2u);
    producer->source.SetResult();
    // Each routine finishes its body and destroys its locals before the one above it resumes.
    EXPECT_EQ(trace.Joined(), "inner resumed,inner frame destroyed,outer resumed,outer frame destroyed");
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}
