// Engine::Task and Engine::FireAndForget coroutines waiting on promises.

#include <stdexcept>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/tasks/Task.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

Engine::FireAndForget Waiter(Promise<> p, Trace* t) {
    try {
        co_await p;
        (*t)("resumed");
    } catch (const std::exception& e) {
        (*t)(std::string("error ") + e.what());
    }
}

Engine::Task<int> TypedWaiter(Promise<int> p, Trace* t) {
    int v = co_await p;
    (*t)("got " + std::to_string(v));
    co_return v + 1;
}

Promise<int> RoutineWaiter(Promise<int> p) { co_return co_await p; }

enum class Outcome { Complete, Fail, Terminate };

template <class S>
void Settle(const S& source, Outcome o) {
    switch (o) {
        case Outcome::Complete:
            if constexpr (std::is_same_v<S, PromiseCompletionSource<int>>) {
                source.SetResult(7);
            } else {
                source.SetResult();
            }
            break;
        case Outcome::Fail:
            source.promise().SetException(std::make_exception_ptr(std::runtime_error("broken")));
            break;
        case Outcome::Terminate:
            source.promise().Terminate();
            break;
    }
}

struct Case {
    const char* name;
    Outcome outcome;
    bool beforeAwait;
    const char* untypedTrace;
    const char* typedTrace;
    Engine::TaskStatus typedStatus;
    int typedResult;
};

const Case kCases[] = {
    {"completed later", Outcome::Complete, false, "resumed", "got 7", Engine::TaskStatus::RanToCompletion, 8},
    {"failed later", Outcome::Fail, false, "error broken", "", Engine::TaskStatus::Faulted, 0},
    {"terminated later", Outcome::Terminate, false, "resumed", "got 0", Engine::TaskStatus::RanToCompletion,
     1},
    {"completed before", Outcome::Complete, true, "resumed", "got 7", Engine::TaskStatus::RanToCompletion, 8},
    {"failed before", Outcome::Fail, true, "error broken", "", Engine::TaskStatus::Faulted, 0},
    {"terminated before", Outcome::Terminate, true, "resumed", "got 0", Engine::TaskStatus::RanToCompletion,
     1},
};

class TaskAwaitPromiseTest : public TestSupport::AppTest {};

}  // namespace

// The waiter resumes inside the completion (nothing is left for a drain), and its frame, which
// held the last handle but one to the promise, ends without freeing the state under the dispatch.
TEST_F(TaskAwaitPromiseTest, FireAndForgetAndTaskCoroutinesAwaitPromisesInEveryOutcome) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        auto source = PromiseCompletionSource<>::Create();
        if (c.beforeAwait) Settle(source, c.outcome);
        Waiter(source.promise(), &trace);
        if (!c.beforeAwait) {
            EXPECT_EQ(trace.Joined(), "");
            Settle(source, c.outcome);
        }
        EXPECT_EQ(trace.Joined(), c.untypedTrace);

        trace.Clear();
        auto typed = PromiseCompletionSource<int>::Create();
        if (c.beforeAwait) Settle(typed, c.outcome);
        auto task = TypedWaiter(typed.promise(), &trace);
        if (!c.beforeAwait) {
            EXPECT_FALSE(task.IsCompleted());
            Settle(typed, c.outcome);
        }
        EXPECT_EQ(trace.Joined(), c.typedTrace);
        ASSERT_EQ(task.Status(), c.typedStatus);
        if (c.typedStatus == Engine::TaskStatus::RanToCompletion) {
            EXPECT_EQ(task.Result(), c.typedResult);
        }
    }
    app.mainContext()->Drain();
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
}

// The only handles to the promise live in the waiting frame: the completion must keep the state
// alive until its dispatch has finished.
TEST_F(TaskAwaitPromiseTest, AWaiterHoldingTheLastHandleEndsInsideTheCompletion) {
    auto promise = Promise<>::Create();
    Waiter(promise, &trace);
    auto* state = promise.GetAwaiter().get();
    promise = Promise<>();
    state->SetResult();
    EXPECT_EQ(trace.Joined(), "resumed");
}

// A typed promise resumes only its last waiter. The task whose wait was replaced is not left
// running for ever: its frame is retired at the next drain and the task ends cancelled.
TEST_F(TaskAwaitPromiseTest, ATaskWhoseWaitIsReplacedEndsCancelled) {
    auto source = PromiseCompletionSource<int>::Create();
    auto task = TypedWaiter(source.promise(), &trace);
    auto later = RoutineWaiter(source.promise());
    app.mainContext()->Drain();
    EXPECT_TRUE(task.IsCanceled());
    source.SetResult(3);
    EXPECT_EQ(later.GetAwaiter()->GetResult(), 3);
    EXPECT_EQ(trace.Joined(), "");
}
