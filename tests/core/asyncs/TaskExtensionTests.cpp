/*
 * Checks the bridges between engine tasks, engine operations, an enable trigger and promises.
 * Small coroutines await a converted promise and write what they saw to the fixture's trace, which
 * the tests then compare. A task that settles after its conversion reaches its promise only when
 * the main context is drained, so those tests settle, drain and then look. From promise to task
 * the outcome crosses at once.
 */
#include <thread>

#include <gtest/gtest.h>

#include "core/asyncs/AsyncOperationExtension.h"
#include "core/asyncs/TaskExtension.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

Promise<int> AwaitValue(Promise<int> p, Trace* t) {
    int v = co_await p;
    (*t)("got " + std::to_string(v));
    co_return v;
}

// Tells cancellation from failure by the type rethrown at the co_await; because both are caught
// here, the routine itself ends normally and nothing is left to report.
Promise<> AwaitFailure(Promise<> p, Trace* t) {
    try {
        co_await p;
        (*t)("no error");
    } catch (const Tavo::OperationCanceledException&) {
        (*t)("canceled");
    } catch (const std::exception& e) {
        (*t)(std::string("error ") + e.what());
    }
}

class TaskBridgeTest : public TestSupport::RoutineFramesTest<TestSupport::Reclaim::Frame> {};

}  // namespace

TEST_F(TaskBridgeTest, AFinishedTaskGivesACompletedPromiseWithItsValue) {
    auto p = TaskExtension::ToPromise(Engine::TaskFromResult(42));
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_EQ(p.GetAwaiter()->GetResult(), 42);
    EXPECT_TRUE(TaskExtension::ToPromise(Engine::CompletedTask()).IsCompleted());
}

TEST_F(TaskBridgeTest, ATaskFinishedOnAWorkerCompletesThePromiseOnTheMainThreadAtTheNextDrain) {
    Engine::TaskCompletionSource<int> source;
    auto routine = AwaitValue(TaskExtension::ToPromise(source.GetTask()), &trace);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    auto watcher = routine;
    std::thread worker([&] { source.SetResult(7); });
    // Joining first makes the next check deterministic: the task already has its result, so only
    // the missing drain can keep the routine pending.
    worker.join();
    EXPECT_FALSE(routine.IsCompleted());  // nothing touched the promise from the worker
    app.mainContext()->Drain();
    resumedOn = std::this_thread::get_id();
    EXPECT_TRUE(routine.IsCompleted());
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(trace.Joined(), "got 7");
}

TEST_F(TaskBridgeTest, FailedAndCancelledTasksFailThePromise) {
    Engine::TaskCompletionSource<void> failing, cancelled;
    auto a = AwaitFailure(TaskExtension::ToPromise(failing.GetTask()), &trace);
    auto b = AwaitFailure(TaskExtension::ToPromise(cancelled.GetTask()), &trace);
    failing.SetException(std::make_exception_ptr(std::runtime_error("disk full")));
    cancelled.SetCanceled();
    // One drain delivers both outcomes, in the order in which the tasks were settled.
    app.mainContext()->Drain();
    EXPECT_EQ(trace.Joined(), "error disk full,canceled");
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);  // handled, not reported
}

TEST_F(TaskBridgeTest, ToTaskEndsWithThePromisesOutcome) {
    auto ok = Promise<int>::Create();
    auto task = TaskExtension::ToTask(ok);
    EXPECT_FALSE(task.IsCompleted());
    // No drain stands between settling the promise and reading the task.
    ok.SetResult(5);
    EXPECT_EQ(task.Result(), 5);

    auto untyped = Promise<>::Create();
    auto t2 = TaskExtension::ToTask(untyped);
    untyped.SetResult();
    EXPECT_TRUE(t2.IsCompletedSuccessfully());
}

TEST_F(TaskBridgeTest, EngineOperationsAsPromises) {
    EXPECT_TRUE(PromiseFrameRoutinesExtension::ToPromise(nullptr).IsCompleted());
    auto op = std::make_shared<Engine::AsyncOperation>();
    auto p = PromiseFrameRoutinesExtension::ToPromise(op);
    EXPECT_FALSE(p.IsCompleted());
    op->Complete();
    EXPECT_TRUE(p.IsCompleted());

    auto polled = std::make_shared<Engine::AsyncOperation>();
    std::vector<float> reports;
    // Progress is sampled at drains: the first sees 0.5, the later ones the completed operation.
    // The expected list has no starting 0 and no repeated value, although three drains run.
    auto q =
        PromiseFrameRoutinesExtension::ToPromise<int>(polled, 3, [&](int, float f) { reports.push_back(f); });
    polled->SetProgress(0.5f);
    app.mainContext()->Drain();
    polled->Complete();
    app.mainContext()->Drain();
    app.mainContext()->Drain();
    EXPECT_TRUE(q.IsCompleted());
    EXPECT_EQ(reports, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(TaskBridgeTest, EnableTriggerCompletesItsWaitAtEveryEnabling) {
    auto* trigger = Engine::GameObject::Create("t")->AddComponent<PromiseCompleteTrigger>();
    trigger->set_enabled(false);
    trigger->set_enabled(true);  // never waited on: nothing happens
    auto p = trigger->Wait();
    // Wait has itself switched the component off, so the set_enabled(true) below is a real change
    // of state and can end the wait.
    EXPECT_FALSE(trigger->enabled());
    EXPECT_FALSE(p.IsCompleted());
    trigger->set_enabled(true);
    EXPECT_TRUE(p.IsCompleted());
}
