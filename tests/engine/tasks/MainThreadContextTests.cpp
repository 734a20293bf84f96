/*
 * Exercises the queue that carries work onto the main thread, and the coroutine tasks whose
 * continuations travel through it. The test thread plays the main thread: posted work waits until
 * the test drains the queue or runs a frame, while workers hand work over through a blocking send
 * or by settling a task. Errors leave by two routes that the cases keep apart: a posted callback
 * or a fire-and-forget routine ends in the exception log, while a send or a task result rethrows
 * to the one who asked.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/tasks/MainThreadContext.h"
#include "engine/tasks/Task.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

using MainContext = TestSupport::AppTest;

TEST_F(MainContext, DrainRunsWhatWasQueuedAtEntryAndReportsThrowers) {
    std::vector<int> ran;
    auto ctx = app.mainContext();
    // The drain counts three: this callback, the thrower and the third. The one posted from inside
    // arrives after the drain has begun and waits, so a callback that reposts itself cannot keep a
    // single drain going forever.
    ctx->Post([&] {
        ran.push_back(1);
        ctx->Post([&] { ran.push_back(4); });  // next drain
    });
    ctx->Post([&] { throw std::runtime_error("post failed"); });
    ctx->Post([&] { ran.push_back(3); });
    EXPECT_EQ(ctx->Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Lines(LogLevel::Exception), (std::vector<std::string>{"Unhandled exception: post failed"}));
    app.RunFrame(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(MainContext, SendFromAWorkerWaitsForTheMainThreadAndGetsItsException) {
    auto ctx = app.mainContext();
    std::atomic<int> stage{0};
    // A plain bool and string are enough here: they are read only after the join, which orders the
    // other thread's writes before the checks.
    bool ranOnMain = false;
    std::string caught;
    std::thread worker([&] {
        ctx->Send(
            [&] { ranOnMain = std::this_thread::get_id() != std::thread::id() && ctx->IsMainThread(); });
        stage = 1;
        try {
            ctx->Send([] { throw std::runtime_error("send failed"); });
        } catch (const std::exception& e) {
            caught = e.what();
        }
        stage = 2;
    });
    // Frames must keep running before the join, because each send blocks the worker until the main
    // thread has run its callback. Joining first would leave both threads waiting for each other.
    while (stage.load() < 2) {
        app.RunFrame(0.01f);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(caught, "send failed");
    // Reported once, to the sender: the main thread's log stays clean.
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

TEST_F(MainContext, ClearReleasesABlockedSender) {
    auto ctx = app.mainContext();
    std::atomic<bool> released{false};
    std::thread worker([&] {
        try {
            ctx->Send([] {});
        } catch (const std::exception&) {
        }
        released = true;
    });
    while (ctx->PendingCount() == 0) std::this_thread::yield();
    // The wait above matters: clearing before the callback is queued would find nothing, and the
    // later send would block with nobody draining.
    ctx->Clear();
    worker.join();
    EXPECT_TRUE(released);
}

TEST_F(MainContext, SendOnTheMainThreadRunsAtOnce) {
    int x = 0;
    app.mainContext()->Send([&] { x = 1; });
    EXPECT_EQ(x, 1);
}

// The task is taken by value, so the coroutine frame holds its own handle while suspended.
Task<int> AddLater(Task<int> a, int b) {
    int v = co_await a;
    co_return v + b;
}

Task<void> CheckThread(bool* onMain, std::shared_ptr<MainThreadContext> ctx) {
    co_await TaskRun([] { return 1; });
    *onMain = ctx->IsMainThread();
}

TEST_F(MainContext, TaskContinuationsResumeOnTheCapturedContext) {
    TaskCompletionSource<int> tcs;
    auto sum = AddLater(tcs.GetTask(), 2);
    EXPECT_FALSE(sum.IsCompleted());
    // Joining here removes the race: SetResult has returned, so a continuation run inline on the
    // worker would already have completed the sum.
    std::thread([&] { tcs.SetResult(40); }).join();
    EXPECT_FALSE(sum.IsCompleted());  // posted, not run on the worker
    app.RunFrame(0.1f);
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.Result(), 42);

    bool onMain = false;
    auto t = CheckThread(&onMain, app.mainContext());
    // The frame limit turns a lost continuation into a failed check instead of a hang.
    for (int i = 0; i < 1000 && !t.IsCompleted(); ++i) {
        app.RunFrame(0.01f);
        std::this_thread::yield();
    }
    EXPECT_TRUE(onMain);
}

TEST_F(MainContext, FaultedAndCanceledTasksRethrow) {
    auto failed = TaskRun([]() -> int { throw std::runtime_error("worker failed"); });
    // Waiting does not throw; the stored error comes out when the result is read.
    failed.Wait();
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    TaskCompletionSource<> tcs;
    tcs.SetCanceled();
    EXPECT_TRUE(tcs.GetTask().IsCanceled());
    EXPECT_THROW(tcs.GetTask().Result(), TaskCanceledException);
    // Cancelling has settled the source, so a late result is refused with false.
    EXPECT_FALSE(tcs.TrySetResult());
}

FireAndForget AwaitEmptyTask(bool* resumed) {
    co_await Task<int>{};
    *resumed = true;
}

TEST_F(MainContext, EmptyTaskAndDeadRefRaiseANamedError) {
    Task<int> empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_THROW((void)empty.IsCompleted(), EmptyHandleError);
    EXPECT_THROW((void)empty.Status(), EmptyHandleError);
    EXPECT_THROW((void)empty.Result(), EmptyHandleError);
    bool resumed = false;
    AwaitEmptyTask(&resumed);  // the error escapes the routine and is reported when posted work runs
    app.mainContext()->Drain();
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(log.Contains("the task is empty"));

    auto* g = GameObject::Create("doomed");
    Ref<GameObject> ref(g);
    EXPECT_EQ(&*ref, g);
    DestroyImmediate(g);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_THROW((void)*ref, EmptyHandleError);
    EXPECT_THROW((void)ref->name(), EmptyHandleError);
    EXPECT_THROW((void)*Ref<GameObject>{}, EmptyHandleError);
}

FireAndForget Escapes() {
    // Yielding first lets the caller return before the throw, so no caller's try block could catch
    // it.
    co_await TaskYield{};
    throw std::runtime_error("nobody caught me");
}

TEST_F(MainContext, FireAndForgetReportsEscapedExceptions) {
    Escapes();
    app.RunFrames(2, 0.1f);
    EXPECT_TRUE(log.Contains("nobody caught me"));
}

}  // namespace
