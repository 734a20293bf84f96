/*
 * Checks the promise state machine from outside: what completing, failing, terminating and
 * cancelling do in different states, which handlers run in what order, and who gets an exception.
 * A promise holds finish and terminate handlers, its waiters' continuations, terminate listeners
 * below it and token registrations, which the tests read back through its awaiter. Completion runs
 * the finish handlers and then the continuations. Terminate() first raises terminate and walks the
 * listeners, then completes in the same way; a promise reached by that walk is only cut off, that
 * is, terminated but not completed. Settling needs a thread with a context.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class PromiseTest : public TestSupport::AppTest {
protected:
    // Runs the work posted to the main context, which includes destroying frames of routines that
    // will not resume.
    void Drain() { app.mainContext()->Drain(); }
};

// Runs up to the co_await inside the call, so the wait entry is in the trace before the caller
// gets the promise. The handle and the name are copied into the frame; t must outlive it.
Promise<> Waiter(Promise<> p, Trace* t, std::string name) {
    (*t)(name + ":wait");
    co_await p;
    (*t)(name + ":resumed");
}

Promise<int> TypedWaiter(Promise<int> p, Trace* t, std::string name) {
    (*t)(name + ":wait");
    int v = co_await p;
    (*t)(name + ":" + std::to_string(v));
    co_return v;
}

struct Counts {
    int finishes = 0;
    int terminates = 0;
    int continuations = 0;
};

// Subscribes counters and a continuation that re-registers itself, so every dispatch is seen.
void Watch(const Promise<>& p, Counts& c) {
    // Both handlers keep a reference to c, so the counters have to outlive any dispatch on p.
    p.finish().Subscribe([&c](const Promise<>&) { ++c.finishes; });
    p.terminate().Subscribe([&c] { ++c.terminates; });
}

}  // namespace

// The state table: each operation in each state, read back through the awaiter.
TEST_F(PromiseTest, StateTable) {
    struct Case {
        const char* name;
        std::function<void(Promise<>&)> ops;
        bool completed, terminated, failed;
        int finishes, terminates;
    };
    auto err = std::make_exception_ptr(std::runtime_error("x"));
    const Case cases[] = {
        {"pending", [](Promise<>&) {}, false, false, false, 0, 0},
        {"completed", [](Promise<>& p) { p.SetResult(); }, true, false, false, 1, 0},
        {"completed twice dispatches twice",
         [](Promise<>& p) {
             // SetResult() on a completed promise is not a no-op: it runs the finish handlers
             // again, so the count is 2.
             p.SetResult();
             p.SetResult();
         },
         true, false, false, 2, 0},
        {"failed", [&](Promise<>& p) { p.SetException(err); }, true, false, true, 1, 0},
        {"failed then completed keeps failure",
         [&](Promise<>& p) {
             // The second call raises finish again but does not clear the exception.
             p.SetException(err);
             p.SetResult();
         },
         true, false, true, 2, 0},
        {"terminated", [](Promise<>& p) { p.Terminate(); }, true, true, false, 1, 1},
        {"SetResult on terminated is ignored",
         [](Promise<>& p) {
             p.Terminate();
             p.SetResult();
         },
         true, true, false, 1, 1},
        {"terminated again repeats all steps",
         [](Promise<>& p) {
             p.Terminate();
             p.Terminate();
         },
         true, true, false, 2, 2},
        {"completed then terminated",
         [](Promise<>& p) {
             // One finish comes from SetResult() and one from Terminate(), which marks even a
             // completed promise as terminated.
             p.SetResult();
             p.Terminate();
         },
         true, true, false, 2, 1},
        {"failed after terminate",
         [&](Promise<>& p) {
             // Unlike a result, an exception is accepted after termination: finish goes from 1 to
             // 2 and the failure is recorded.
             p.Terminate();
             p.SetException(err);
         },
         true, true, true, 2, 1},
        {"cut off", [](Promise<>& p) { p.GetAwaiter()->OnTerminatePromise(); }, false, true, false, 0, 1},
        {"SetResult on cut off is ignored",
         [](Promise<>& p) {
             // OnTerminatePromise() raises terminate without completing the promise, so finish
             // stays at 0, and the result that follows cannot complete it either.
             p.GetAwaiter()->OnTerminatePromise();
             p.SetResult();
         },
         false, true, false, 0, 1},
        {"cut off then failed",
         [&](Promise<>& p) {
             p.GetAwaiter()->OnTerminatePromise();
             p.SetException(err);
         },
         true, true, true, 1, 1},
        {"cut off then terminated completes",
         [](Promise<>& p) {
             // Terminate is raised by each of the two calls, finish only by the second, which
             // gives 1 finish and 2 terminates.
             p.GetAwaiter()->OnTerminatePromise();
             p.Terminate();
         },
         true, true, false, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Promise<>::Create();
        Counts counts;
        Watch(p, counts);
        c.ops(p);
        EXPECT_EQ(p.IsCompleted(), c.completed);
        EXPECT_EQ(p.IsTerminated(), c.terminated);
        EXPECT_EQ(p.GetAwaiter()->HasException(), c.failed);
        EXPECT_EQ(counts.finishes, c.finishes);
        EXPECT_EQ(counts.terminates, c.terminates);
    }
}

TEST_F(PromiseTest, TypedValueByState) {
    struct Case {
        const char* name;
        std::function<void(Promise<int>&)> ops;
        int value;
    };
    const Case cases[] = {
        {"pending reads the default", [](Promise<int>&) {}, 0},
        {"completed", [](Promise<int>& p) { p.SetResult(7); }, 7},
        {"completed again replaces",
         [](Promise<int>& p) {
             p.SetResult(7);
             p.SetResult(8);
         },
         8},
        {"terminated reads the default",
         [](Promise<int>& p) {
             // Terminate() discards the 7 that was already stored, so a reader gets 0.
             p.SetResult(7);
             p.Terminate();
         },
         0},
        {"SetResult on terminated keeps the default",
         [](Promise<int>& p) {
             p.Terminate();
             p.SetResult(5);
         },
         0},
        {"SetResult on cut off is ignored",
         [](Promise<int>& p) {
             p.GetAwaiter()->OnTerminatePromise();
             p.SetResult(5);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Promise<int>::Create();
        c.ops(p);
        EXPECT_EQ(p.GetAwaiter()->GetResult(), c.value);
    }
}

TEST_F(PromiseTest, GetResultRethrowsTheSameExceptionObject) {
    auto p = Promise<int>::Create();
    auto err = std::make_exception_ptr(std::runtime_error("boom"));
    const std::exception* first = nullptr;
    try {
        // Rethrowing once here is the way to learn the address of the object inside err. The later
        // comparison holds only where rethrowing yields that stored object and not a copy.
        std::rethrow_exception(err);
    } catch (const std::exception& e) {
        first = &e;
    }
    p.SetException(err);
    try {
        (void)p.GetAwaiter()->GetResult();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(&e, first);
        EXPECT_STREQ(e.what(), "boom");
    }
}

TEST_F(PromiseTest, CompletedBeforeAnyoneWaitsGoesOnWithoutRegistering) {
    auto p = Promise<>::Create();
    p.SetResult();
    auto w = Waiter(p, &trace, "a");
    EXPECT_TRUE(w.IsCompleted());
    EXPECT_EQ(trace.Joined(), "a:wait,a:resumed");
    // Awaiting a settled promise must leave no mark on either side: no continuation on p and no
    // terminate listener on w.
    EXPECT_EQ(p.GetAwaiter()->ContinuationCount(), 0u);
    EXPECT_EQ(w.GetAwaiter()->TerminateListenerCount(), 0u);
}

TEST_F(PromiseTest, UntypedResumesEveryWaiterInOrder) {
    auto p = Promise<>::Create();
    p.finish().Subscribe([this](const Promise<>&) { trace("finish"); });
    auto a = Waiter(p, &trace, "a");
    auto b = Waiter(p, &trace, "b");
    p.SetResult();
    // Finish handlers run before any waiter, then the waiters resume in the order in which they
    // began to wait.
    EXPECT_EQ(trace.Joined(), "a:wait,b:wait,finish,a:resumed,b:resumed");
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
}

// Odd but kept: a typed promise resumes only its last waiter. The earlier one is never resumed
// and its frame is reclaimed at the next run of posted work.
TEST_F(PromiseTest, TypedResumesOnlyTheLastWaiter) {
    auto p = Promise<int>::Create();
    auto a = TypedWaiter(p, &trace, "a");
    auto b = TypedWaiter(p, &trace, "b");
    // b's wait has replaced a's, but a's frame is not destroyed on the spot, so both count until
    // Drain().
    EXPECT_EQ(RoutineFrames::Live(), 2u);
    Drain();
    EXPECT_EQ(RoutineFrames::Live(), 1u);  // a's frame
    p.SetResult(4);
    EXPECT_EQ(trace.Joined(), "a:wait,b:wait,b:4");
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}

TEST_F(PromiseTest, TerminateRaisesTerminateThenFinishThenContinuation) {
    auto p = Promise<>::Create();
    p.terminate().Subscribe([this] { trace("terminate"); });
    p.finish().Subscribe([this](const Promise<>&) { trace("finish"); });
    auto w = Waiter(p, &trace, "w");
    p.Terminate();
    EXPECT_EQ(trace.Joined(), "w:wait,terminate,finish,w:resumed");

    auto typed = Promise<int>::Create();
    trace.Clear();
    auto tw = TypedWaiter(typed, &trace, "t");
    typed.Terminate();
    EXPECT_EQ(trace.Joined(), "t:wait,t:0");
    // The waiter of a terminated typed promise does resume, with v equal to 0, and returns that
    // value as its own result.
    EXPECT_EQ(tw.GetAwaiter()->GetResult(), 0);
}

namespace {
Promise<> RoutineB(PromiseCompletionSource<> s, Trace* t) {
    co_await s.promise();
    (*t)("B resumed");
}
Promise<> RoutineA(PromiseCompletionSource<> s, Trace* t) {
    co_await RoutineB(s, t);
    (*t)("A resumed");
}
Promise<> WaiterOfA(Promise<> a, Trace* t) {
    co_await a;
    (*t)("waiter of A goes on");
}
}  // namespace

// A waits on B, B on source S, A is registered with token K; K cancels.
TEST_F(PromiseTest, WorkedExampleCancelTravelsDownDepthFirst) {
    auto s = PromiseCompletionSource<>::Create();
    auto k = PromiseCancellationToken::Create();
    auto other = PromiseCancellationToken::Create();
    auto a = RoutineA(s, &trace).WithToken(k).WithToken(other);
    // RoutineA does not hand out the promise of the RoutineB it starts, so the test finds it as
    // A's first listener.
    auto b =
        Promise<>(std::static_pointer_cast<PromiseAwaiter<void>>(a.GetAwaiter()->terminateListeners().at(0)));
    auto waiter = WaiterOfA(a, &trace);

    // The expected entry shows 0 tokens left, so A has released both registrations before this
    // handler runs.
    a.GetAwaiter()->terminate().Subscribe(
        [&] { trace("A terminate, tokens left " + std::to_string(a.GetAwaiter()->TokenCount())); });
    b.terminate().Subscribe([&] { trace("B terminate"); });
    s.promise().terminate().Subscribe([&] { trace("S promise terminate"); });
    s.terminate().Subscribe([&] { trace("S terminate"); });
    a.finish().Subscribe([&](const Promise<>&) { trace("A finish"); });

    k.Cancel();
    // The walk goes all the way down before A completes, so A finish and the waiter come last. The
    // source's own terminate precedes that of its promise, although the test subscribed to the
    // promise first.
    EXPECT_EQ(trace.Joined("|"),
              "A terminate, tokens left 0|B terminate|S terminate|S promise terminate|A finish|waiter of A "
              "goes on");
    EXPECT_TRUE(k.cancel().Empty());
    EXPECT_TRUE(other.cancel().Empty());
    EXPECT_TRUE(a.IsCompleted() && a.IsTerminated());
    EXPECT_TRUE(!b.IsCompleted() && b.IsTerminated());  // cut off
    EXPECT_TRUE(!s.promise().IsCompleted() && s.promise().IsTerminated());

    trace.Clear();
    s.SetResult();
    // A result is ignored on a cut-off promise, but an exception does complete it, so this is the
    // call that would wake B if termination had not cut it off.
    s.promise().SetException(std::make_exception_ptr(std::runtime_error("late")));
    Drain();
    EXPECT_EQ(trace.Joined(), "");  // B never runs again
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}

TEST_F(PromiseTest, TwoTokensWhicheverCancelsFirstWins) {
    for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(first);
        PromiseCancellationToken tokens[2] = {PromiseCancellationToken::Create(),
                                              PromiseCancellationToken::Create()};
        auto p = Promise<>::Create().WithToken(tokens[0]).WithToken(tokens[1]);
        Counts counts;
        Watch(p, counts);
        // The first cancel terminates p and drops its registration with the other token, so the
        // second cancel finds nothing to do and the counts stay at 1.
        tokens[first].Cancel();
        EXPECT_EQ(counts.terminates, 1);
        EXPECT_TRUE(tokens[1 - first].cancel().Empty());
        tokens[1 - first].Cancel();
        EXPECT_EQ(counts.terminates, 1);
        EXPECT_EQ(counts.finishes, 1);
    }
}

TEST_F(PromiseTest, SameTokenTwiceMakesTwoRegistrations) {
    auto k = PromiseCancellationToken::Create();
    auto p = Promise<>::Create().WithToken(k).WithToken(k);
    // Registrations are not merged, so completing p has to remove both; one left behind would keep
    // k's list from being empty.
    EXPECT_EQ(k.cancel().Count(), 2u);
    p.SetResult();  // completion releases both
    EXPECT_TRUE(k.cancel().Empty());
}

TEST_F(PromiseTest, NullTokenIsIgnored) {
    auto p = Promise<>::Create();
    EXPECT_EQ(p.WithToken(PromiseCancellationToken{}), p);
    EXPECT_EQ(p.GetAwaiter()->TokenCount(), 0u);
    auto t = Promise<int>::Create();
    EXPECT_EQ(t.WithToken(nullptr), t);
    EXPECT_EQ(t.GetAwaiter()->TokenCount(), 0u);
}

TEST_F(PromiseTest, CutOffPromiseKeepsItsTokensUntilTheyCancel) {
    auto k = PromiseCancellationToken::Create();
    auto p = Promise<>::Create().WithToken(k);
    // Cutting p off does not release its registration, so a later cancel still reaches it and
    // completes it.
    p.GetAwaiter()->OnTerminatePromise();
    EXPECT_EQ(k.cancel().Count(), 1u);
    k.Cancel();
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_TRUE(k.cancel().Empty());
}

TEST_F(PromiseTest, WithTerminateAndListenerPruning) {
    auto p = Promise<>::Create().WithTerminate([this] { trace("t"); });
    auto done = Promise<>::Create();
    auto pending = Promise<>::Create();
    p.AddTerminateListener(done.GetAwaiter());
    p.AddTerminateListener(pending.GetAwaiter());
    // done is added a second time, and pruning must leave no entry for it, so that only pending
    // remains.
    p.AddTerminateListener(done.GetAwaiter());
    done.SetResult();
    p.RemoveCompleteListeners();
    ASSERT_EQ(p.GetAwaiter()->TerminateListenerCount(), 1u);
    EXPECT_EQ(p.GetAwaiter()->terminateListeners()[0], pending.GetAwaiter());
    p.Terminate();
    EXPECT_EQ(trace.Joined(), "t");
    EXPECT_TRUE(pending.IsTerminated());
}

// Dispatch mends: what registers during a dispatch waits for the next one; nothing runs twice.
TEST_F(PromiseTest, ContinuationRegisteredDuringDispatchRunsAtTheNext) {
    auto p = Promise<>::Create();
    int late = 0;
    p.GetAwaiter()->OnCompleted(Continuation([&] {
        trace("first");
        // Queued for the next dispatch rather than the running one, so late is still 0 after the
        // first SetResult(). The second call dispatches again although p is already completed, and
        // raises it to 1.
        p.GetAwaiter()->OnCompleted(Continuation([&] { ++late; }));
    }));
    p.SetResult();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(p.GetAwaiter()->ContinuationCount(), 1u);
    p.SetResult();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(trace.Joined(), "first");

    // Typed: the running callable replaces itself; it is not destroyed mid-call.
    auto t = Promise<int>::Create();
    std::string captured = "kept alive while it runs";
    t.GetAwaiter()->OnCompleted(Continuation([&, captured] {
        // A typed promise keeps one continuation, so this registration replaces the callable that
        // is running. captured is read after it and would dangle if the replacement destroyed the
        // old callable at once.
        t.GetAwaiter()->OnCompleted(Continuation([&] { trace("second"); }));
        trace(captured);
    }));
    t.SetResult(1);
    t.SetResult(2);
    EXPECT_EQ(trace.Joined(), "first,kept alive while it runs,second");
}

TEST_F(PromiseTest, ThrowingContinuationLeavesTheRestQueuedAndNoneRunsTwice) {
    auto p = Promise<>::Create();
    p.GetAwaiter()->OnCompleted(Continuation([&] { trace("a"); }));
    p.GetAwaiter()->OnCompleted(Continuation([&] {
        trace("b");
        p.GetAwaiter()->OnCompleted(Continuation([&] { trace("new"); }));
        throw std::runtime_error("b failed");
    }));
    p.GetAwaiter()->OnCompleted(Continuation([&] { trace("c"); }));
    EXPECT_THROW(p.SetResult(), std::runtime_error);
    EXPECT_EQ(trace.Joined(), "a,b");
    // Left over are c, which had not run, and new, which was registered during the dispatch. a and
    // b are gone from the queue even though b failed, so neither is repeated.
    EXPECT_EQ(p.GetAwaiter()->ContinuationCount(), 2u);
    p.SetResult();
    EXPECT_EQ(trace.Joined(), "a,b,c,new");
}

TEST_F(PromiseTest, HandlerExceptionsReachTheCaller) {
    {
        auto p = Promise<>::Create();
        p.finish().Subscribe([](const Promise<>&) { throw std::runtime_error("finish"); });
        p.GetAwaiter()->OnCompleted(Continuation([&] { trace("continuation"); }));
        EXPECT_THROW(p.SetResult(), std::runtime_error);
        EXPECT_EQ(trace.Joined(), "");  // the continuation did not run
    }
    {
        // A throwing listener stops the walk: later listeners are not told, no completion.
        auto p = Promise<>::Create();
        auto first = Promise<>::Create();
        auto second = Promise<>::Create();
        first.terminate().Subscribe([] { throw std::runtime_error("listener"); });
        p.AddTerminateListener(first.GetAwaiter());
        p.AddTerminateListener(second.GetAwaiter());
        EXPECT_THROW(p.Terminate(), std::runtime_error);
        // The terminated flag is set before the listeners are walked and completion comes after,
        // so an exception in between leaves p terminated but pending.
        EXPECT_TRUE(p.IsTerminated());
        EXPECT_FALSE(p.IsCompleted());
        EXPECT_FALSE(second.IsTerminated());
    }
}

TEST_F(PromiseTest, CompletingOnAThreadWithoutContextFailsLoudlyAndChangesNothing) {
    auto p = Promise<>::Create();
    auto typed = Promise<int>::Create();
    auto r = Waiter(p, &trace, "w");
    std::vector<std::exception_ptr> errors;
    std::thread worker([&] {
        auto attempt = [&](auto&& f) {
            try {
                f();
            } catch (...) {
                errors.push_back(std::current_exception());
            }
        };
        attempt([&] { p.SetResult(); });
        attempt([&] { p.SetException(std::make_exception_ptr(std::runtime_error("x"))); });
        attempt([&] { typed.SetResult(3); });
        // Terminate() on the typed promise is refused too, before the terminated flag is set, so
        // all four attempts leave their promises unchanged.
        attempt([&] { typed.Terminate(); });
    });
    worker.join();
    ASSERT_EQ(errors.size(), 4u);
    for (auto& e : errors) EXPECT_THROW(std::rethrow_exception(e), Tavo::InvalidOperationException);
    // Still pending, so the waiter can be completed from the main thread.
    EXPECT_FALSE(p.IsCompleted());
    EXPECT_FALSE(typed.IsCompleted());
    EXPECT_FALSE(typed.IsTerminated());
    p.SetResult();
    EXPECT_EQ(trace.Joined(), "w:wait,w:resumed");
    EXPECT_TRUE(r.IsCompleted());
}

Promise<> AwaitEmpty(Trace* t) {
    // The empty handle fails at the co_await itself, within the first segment, so the error ends
    // up in this routine's promise and the caller sees no throw.
    co_await Promise<>{};
    (*t)("after empty");
}

TEST_F(PromiseTest, EmptyHandlesRaiseANamedError) {
    Promise<> empty;
    Promise<int> typedEmpty;
    PromiseCompletionSource<> noSource;
    EXPECT_FALSE(empty);
    EXPECT_THROW((void)empty.IsCompleted(), Tavo::InvalidOperationException);
    EXPECT_THROW((void)typedEmpty.IsTerminated(), Tavo::InvalidOperationException);
    EXPECT_THROW(empty.SetResult(), Tavo::InvalidOperationException);
    EXPECT_THROW(typedEmpty.SetResult(1), Tavo::InvalidOperationException);
    EXPECT_THROW(empty.Terminate(), Tavo::InvalidOperationException);
    EXPECT_THROW(noSource.SetResult(), Tavo::InvalidOperationException);
    // Asking an empty source for its promise does not throw; it yields an empty handle, whereas
    // settling through it raises the error.
    EXPECT_FALSE(noSource.promise());

    // Awaited in a routine, the error fails the routine's own promise.
    auto r = AwaitEmpty(&trace);
    ASSERT_TRUE(r.IsCompleted());
    EXPECT_EQ(trace.Joined(), "");
    try {
        r.GetAwaiter()->GetResult();
        ADD_FAILURE() << "no error";
    } catch (const Tavo::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("Promise.co_await: the promise is empty"), std::string::npos);
    }
}
