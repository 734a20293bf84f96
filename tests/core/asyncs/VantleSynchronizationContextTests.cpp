/*
 * Exercises a callback queue that several threads may fill and one owning thread drains by calling
 * Update. Post only queues its callback. Send runs it in place on the owning thread, while on
 * another thread it blocks until a drain has run the callback or Clear has dropped it. The fixture
 * makes the test's own thread the owner, so a test plays the main loop itself and worker threads
 * play the producers. The last test checks the same split between Send and Post on a queue that
 * belongs to the current app.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/asyncs/VantleSynchronizationContext.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;

namespace {

class DispatchContextTest : public TestSupport::AppTest {
protected:
    // The initialiser runs on the thread that also runs the test body, so that thread becomes the
    // owner allowed to drain.
    std::shared_ptr<VantleSynchronizationContext> context =
        VantleSynchronizationContext::Create(std::this_thread::get_id());

    // Drains on this (the main) thread until `done` holds.
    void DrainUntil(const std::atomic<bool>& done) {
        // A worker blocked in Send needs this thread to keep draining. Joining the worker first
        // would deadlock, because the callback it waits for would not run.
        while (!done.load()) {
            context->Update();
            std::this_thread::yield();
        }
    }
};

}  // namespace

TEST_F(DispatchContextTest, ComponentDrainsItOnceAFrame) {
    auto* component = SynchronizationContextComponent::instance();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->gameObject()->name(), "VantleSynchronizationContext");
    int ran = 0;
    context->Post([&] { ++ran; });
    // The test makes no Update call of its own, so the count of 1 can come only from the frame.
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(DispatchContextTest, SendOnTheMainThreadRunsAtOnce) {
    std::vector<std::string> order;
    context->Post([&] { order.push_back("posted"); });
    context->Send([&] { order.push_back("sent"); });
    // The post was made first but is still queued, so Send overtakes it.
    EXPECT_EQ(order, std::vector<std::string>{"sent"});
    context->Update();
    EXPECT_EQ(order, (std::vector<std::string>{"sent", "posted"}));
}

TEST_F(DispatchContextTest, PostsRunInOrderAndLatePostsWaitForTheNextDrain) {
    std::vector<int> order;
    context->Post([&] {
        order.push_back(1);
        // Posted while a drain is running, so it goes into the batch for the next Update. A
        // callback that posts itself again therefore can't keep one Update busy forever.
        context->Post([&] { order.push_back(3); });
    });
    context->Post([&] { order.push_back(2); });
    context->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    context->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DispatchContextTest, PausedWorkIsDropped) {
    int ran = 0;
    context->Pause();
    context->Post([&] { ++ran; });
    context->Send([&] { ++ran; });
    // Both calls above were discarded, not deferred, so neither Resume nor the following Update
    // finds anything to run.
    context->Resume();
    context->Update();
    EXPECT_EQ(ran, 0);
}

TEST_F(DispatchContextTest, CopiesShareTheQueue) {
    auto copy = context->CreateCopy();
    int ran = 0;
    copy->Post([&] { ++ran; });
    context->Update();
    EXPECT_EQ(ran, 1);
}

TEST_F(DispatchContextTest, ThrowingCallbackIsReportedAndTheRestStayQueued) {
    std::vector<int> order;
    context->Post([&] { order.push_back(1); });
    // The throw ends this drain: 1 has run, the exception is logged instead of leaving Update, and
    // 3 waits for the next call. The failed callback is not retried, or the second Update would
    // throw again before reaching 3.
    context->Post([] { throw std::runtime_error("drain failed"); });
    context->Post([&] { order.push_back(3); });
    context->Update();
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
    context->Update();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(DispatchContextTest, WorkerSendReturnsAfterTheMainDrainRanIt) {
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        context->Send([&] { ranOn = std::this_thread::get_id(); });
        returned = true;
    });
    DrainUntil(returned);
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// A blocked sender is always released: with the callback's exception, or when its request is
// dropped by Clear.
TEST_F(DispatchContextTest, BlockedSenderIsAlwaysReleased) {
    std::atomic<bool> returned{false};
    std::string error;
    std::thread worker([&] {
        try {
            // Thrown on the main thread during the drain, then passed on to the worker out of its
            // own Send call, with the message intact.
            context->Send([] { throw std::runtime_error("callback failed"); });
        } catch (const std::exception& e) {
            error = e.what();
        }
        returned = true;
    });
    DrainUntil(returned);
    worker.join();
    EXPECT_EQ(error, "callback failed");

    std::atomic<bool> queued{false}, released{false};
    bool threw = false;
    std::thread second([&] {
        queued = true;
        try {
            context->Send([] {});
        } catch (const std::exception&) {
            threw = true;
        }
        released = true;
    });
    while (context->PendingCount() == 0) std::this_thread::yield();
    // Nothing calls Update in this half, so only Clear can free the sender. The wait for a pending
    // request has to come first: clearing an empty queue would leave a later Send blocked and the
    // join would hang.
    context->Clear();
    second.join();
    EXPECT_TRUE(released);
    EXPECT_TRUE(threw);
}

TEST_F(DispatchContextTest, ProducerThreadsPostingWhileTheMainThreadDrains) {
    constexpr int producers = 4, perProducer = 500;
    std::atomic<int> ran{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&] {
            for (int i = 0; i < perProducer; ++i) context->Post([&] { ++ran; });
            ++finished;
        });
    // Both conditions are needed, since the queue can be empty while producers still run and
    // producers can finish with posts still queued. Once finished reads 4 no more posts can
    // arrive, so a zero count after that is final.
    while (finished.load() < producers || context->PendingCount() > 0) {
        context->Update();
        std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(ran.load(), producers * perProducer);
}

TEST(PromiseSynchronizationContextInternal, SendRunsAtOncePostWaitsForUpdate) {
    Engine::App app;  // the queue belongs to the current app
    auto& c = PromiseSynchronizationContextInternal::Current();
    std::vector<int> order;
    // The numbers give the expected running order, not the order of the calls: this post waits
    // while the later Send runs at once.
    c.Post([&] { order.push_back(2); });
    c.Send([&] { order.push_back(1); });
    EXPECT_EQ(order, std::vector<int>{1});
    std::thread worker([&] { c.Post([&] { order.push_back(3); }); });
    worker.join();
    c.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
