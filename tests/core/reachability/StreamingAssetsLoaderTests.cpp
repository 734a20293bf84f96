/*
 * Checks that one loader call serves both local paths and web addresses, and that they fail
 * differently: a missing file faults the task, while a failed web request completes with an empty
 * value. Web loads need app frames to finish, so they go through a helper that runs the app until
 * the task ends. The last test drives the task wrapper around an engine operation by completing or
 * cancelling that operation by hand.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/reachability/AsyncOperationTaskAwait.h"
#include "core/reachability/StreamingAssetsLoader.h"
#include "engine/platform/Files.h"
#include "tests/common/TestApp.h"
#include "tests/common/WebTestSupport.h"

using Tavo::Core::AsyncOperationTaskAwait;
using Tavo::Core::StreamingAssetsHelper;
using TestSupport::HttpPeer;
using TestSupport::PeerResponse;

namespace {
class StreamingAssetsTest : public TestSupport::AppTest {
protected:
    template <class T>
    T Finish(Engine::Task<T> task) {
        TestSupport::FramesUntil(app, [&] { return task.IsCompleted(); }, 10000);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // The expectation above does not stop the test, so a failed task yields T{} here instead
        // of having its Result() read.
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    TestSupport::TrustTestCa trust;
};
}  // namespace

TEST_F(StreamingAssetsTest, APlainPathReadsTheFileAsItIs) {
    auto text = dataDir.path() / "notes.txt";
    // Three mark bytes, five letters, a line feed and five letters make the 14 bytes counted
    // below; the text load drops the first three.
    Engine::Files::WriteAllText(text, "\xEF\xBB\xBFhello\nworld");
    EXPECT_EQ(Finish(StreamingAssetsHelper::LoadText(text.string())), "hello\nworld");
    auto bytes = Finish(StreamingAssetsHelper::LoadBytes(text.string()));
    EXPECT_EQ(bytes.size(), 14u);  // the byte-order mark stays in the bytes
    EXPECT_EQ(bytes[0], 0xEF);

    // No frame runs before the check, so the fault must already be there when the call returns.
    auto missing = StreamingAssetsHelper::LoadText((dataDir.path() / "none.txt").string());
    EXPECT_TRUE(missing.IsFaulted());  // the reading error, not an empty text
    EXPECT_THROW(missing.Result(), Engine::FileError);
}

TEST_F(StreamingAssetsTest, AWebAddressIsFetchedAndAFailureGivesTheDefault) {
    HttpPeer peer;
    peer.Respond([](const TestSupport::RecordedRequest& r) {
        // The length 3 is passed because the body holds a zero byte; built from the bare literal,
        // the string would end after the first byte.
        return r.path == "/data.bin" ? PeerResponse{200, std::string("\x01\x00\x02", 3)}
                                     : PeerResponse{404, "not here"};
    });
    EXPECT_EQ(Finish(StreamingAssetsHelper::LoadBytes(peer.Url("/data.bin"))), (std::vector<uint8_t>{1, 0, 2}));
    // ASSERT stops the test here when nothing was recorded, since the next line indexes the first
    // request.
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].method, "GET");
    EXPECT_EQ(Finish(StreamingAssetsHelper::LoadText(peer.Url("/gone.txt"))), "");  // a not-found page
    EXPECT_EQ(Finish(StreamingAssetsHelper::LoadText(
                  "https://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()) + "/x")),
              "");
    // Another scheme is a request the engine refuses, never a read of the local file.
    auto local = dataDir.path() / "local.txt";
    Engine::Files::WriteAllText(local, "secret");
    EXPECT_EQ(Finish(StreamingAssetsHelper::LoadText("file://" + local.string())), "");
}

TEST_F(StreamingAssetsTest, TheWatchedOperationEndsTheTaskUnlessCancelled) {
    auto op = std::make_shared<Engine::AsyncOperation>();
    AsyncOperationTaskAwait watched(op);
    auto cancelledOp = std::make_shared<Engine::AsyncOperation>();
    AsyncOperationTaskAwait cancelled(cancelledOp);
    EXPECT_FALSE(watched.task().IsCompleted());
    // Cancelling comes before both operations complete, so the later completion must find nothing
    // left to end.
    cancelled.Cancel();
    op->Complete();
    cancelledOp->Complete();
    EXPECT_TRUE(watched.task().IsCompletedSuccessfully());
    EXPECT_EQ(watched.task().Result(), 0);
    EXPECT_FALSE(cancelled.task().IsCompleted());  // never ends

    AsyncOperationTaskAwait late(op);  // already done: ends at once
    EXPECT_TRUE(late.task().IsCompleted());

    // The temporary wrapper dies at the end of the assignment, so only the copied task is left
    // when the operation completes.
    Engine::Task<int> orphan;
    auto pending = std::make_shared<Engine::AsyncOperation>();
    { orphan = AsyncOperationTaskAwait(pending).task(); }
    pending->Complete();
    EXPECT_TRUE(orphan.IsCompleted());  // the watcher went first
}
