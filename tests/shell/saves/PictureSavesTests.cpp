/*
 * Checks how pictures are saved in the background: merged while a write is busy, kept when a write
 * fails, and flushed when the app ends. The fixture hands the saver an encoder that a test can
 * hold up, so a write can be frozen midway while further saves come in. Pictures are one pixel
 * with a version number in the red byte, and the encoded file is that byte, so the file's content
 * tells which save won. Frames have to run for finished writes to be reported, which is what
 * Settle does.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "shell/saves/PictureSaves.h"
#include "tests/common/TestApp.h"

using Pigmo::Controllers::Saves::PictureSaves;

namespace {

class PictureSavesTest : public TestSupport::AppTest {
protected:
    // A one-pixel image whose red byte tells the versions apart; its "file" is that byte.
    static Engine::Image Version(uint8_t v) {
        Engine::Image im(1, 1, 4);
        im.pixels[0] = v;
        return im;
    }
    // The encoder runs off the test's thread, so its counters are atomic and the list is guarded
    // by a mutex. While hold is set it stays inside the loop, which keeps the write in flight for
    // as long as a test wants. It captures the fixture, so a test has to let it finish before it
    // ends.
    PictureSaves::Encoder Encoder() {
        return [this](const Engine::Image& im) {
            int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            {
                std::lock_guard lock(mutex);
                encoded.push_back(im.pixels[0]);
            }
            --inFlight;
            return Engine::Bytes{im.pixels[0]};
        };
    }
    bool Settle(const std::function<bool()>& done) {
        // The limit is in real time and not in frames, because the work is done by another thread
        // whose speed has nothing to do with the frame rate. The condition is asked once more at
        // the end and decides the result.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::yield();
        }
        return done();
    }
    std::string File() const { return (dataDir.path() / "pictures" / "Fish.png").string(); }
    // Throws if the file is empty, so a half-made file cannot pass for a version.
    uint8_t OnDisk() const { return Engine::Files::ReadAllBytes(File()).at(0); }

    PictureSaves& saves = PictureSaves::Of(app);
    std::atomic<bool> hold{false};
    std::atomic<int> inFlight{0}, maxInFlight{0};
    std::mutex mutex;
    std::vector<uint8_t> encoded;
};

// One write at a time per file; of the images asked for meanwhile only the newest is written.
TEST_F(PictureSavesTest, SavesCoalesceAndTheLatestWins) {
    hold = true;
    auto a = saves.Save(File(), Version(1), Encoder());
    // Makes sure the first image is already being encoded. Otherwise the later saves could replace
    // it too, and the expected list {1, 3} would depend on timing.
    ASSERT_TRUE(Settle([&] { return inFlight == 1; }));
    auto b = saves.Save(File(), Version(2), Encoder());
    auto c = saves.Save(File(), Version(3), Encoder());
    EXPECT_EQ(saves.Unsaved(File())->pixels[0], 3);
    hold = false;
    // The second promise completes as well, although its image was dropped: a caller waits for its
    // file to be up to date, not for its own version.
    ASSERT_TRUE(Settle([&] { return a.IsCompleted() && b.IsCompleted() && c.IsCompleted(); }));
    EXPECT_EQ(encoded, (std::vector<uint8_t>{1, 3})) << "the second image was overtaken by the third";
    EXPECT_EQ(maxInFlight, 1);
    EXPECT_EQ(OnDisk(), 3);
    EXPECT_EQ(saves.PendingCount(), 0u);
    EXPECT_FALSE(saves.Unsaved(File()));
}

// A failed write is kept and said once; a newer save or a retry writes it; promises never fail.
TEST_F(PictureSavesTest, AFailedWriteStaysInMemoryUntilARetry) {
    Engine::Files::SetBeforeRenameHookForTests(
        [](const std::filesystem::path&) { throw Engine::FileError("Read-only file system"); });
    auto a = saves.Save(File(), Version(7), Encoder());
    bool settled = Settle([&] { return a.IsCompleted(); });
    // Removed before the assertion, because the hook is global and a failed ASSERT would otherwise
    // leave it in place for the following tests.
    Engine::Files::SetBeforeRenameHookForTests(nullptr);
    ASSERT_TRUE(settled);
    EXPECT_FALSE(a.GetAwaiter()->HasException());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Read-only file system"));
    ASSERT_TRUE(saves.Unsaved(File()));
    EXPECT_EQ(saves.Unsaved(File())->pixels[0], 7);
    // The failure comes before the rename, so nothing has appeared under the final name.
    EXPECT_FALSE(std::filesystem::exists(File()));
    Frames(5);
    EXPECT_EQ(encoded.size(), 1u) << "nothing retries on its own";
    saves.RetryFailed();
    ASSERT_TRUE(Settle([&] { return saves.PendingCount() == 0; }));
    EXPECT_EQ(OnDisk(), 7);
}

// At the app's end: a write in flight is waited for, a waiting or failed one written on the spot.
TEST_F(PictureSavesTest, FlushWritesEverythingBeforeTheAppGoes) {
    auto other = (dataDir.path() / "pictures" / "Cat.png").string();
    // Fails just the Cat file, which lets the other picture go through the normal path. The hook
    // is taken out again before the flush, so the failed write can succeed then.
    Engine::Files::SetBeforeRenameHookForTests([&](const std::filesystem::path& p) {
        if (p.string().find("Cat") != std::string::npos) throw Engine::FileError("No space left on device");
    });
    auto failed = saves.Save(other, Version(4), Encoder());
    ASSERT_TRUE(Settle([&] { return failed.IsCompleted(); }));
    Engine::Files::SetBeforeRenameHookForTests(nullptr);
    hold = true;
    auto first = saves.Save(File(), Version(5), Encoder());
    ASSERT_TRUE(Settle([&] { return inFlight == 1; }));
    // The saver now holds one of each kind: Cat with 4 failed, Fish with 5 in flight and Fish with
    // 6 waiting behind it.
    auto second = saves.Save(File(), Version(6), Encoder());
    // Flush blocks the test's thread, so another thread has to release the encoder. Without it the
    // flush would wait for its whole 20 seconds.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        hold = false;
    });
    EXPECT_TRUE(saves.Flush(std::chrono::seconds(20)));
    // A std::thread destroyed while still joinable ends the program, and this one refers to the
    // fixture, so it is joined before going on.
    release.join();
    // Version 6 must land after 5. If the flush wrote the waiting image without letting the
    // running write finish, 5 could end up on top.
    EXPECT_EQ(OnDisk(), 6);
    EXPECT_EQ(Engine::Files::ReadAllBytes(other).at(0), 4);
    EXPECT_EQ(saves.PendingCount(), 0u);
    Frames(3);  // the flushed write's late report changes nothing
    EXPECT_EQ(saves.PendingCount(), 0u);
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
}

}  // namespace
