/*
 * Takes paintings through saving, loading, failing and damaged files, and checks that what comes
 * back is byte for byte what was painted. A save is written by a worker, and its result reaches
 * the painter only while frames run, so the tests keep running frames until the promise completes
 * or nothing is pending. Before a load the canvas is usually cleared or painted over, so that the
 * expected pixels can only come from the load. Failed saves stay in PictureSaves, which LoadOuter
 * reads in place of the older file until a retry succeeds.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "coloring/painter/PictureCodec.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "shell/saves/PictureSaves.h"
#include "tests/coloring/painter/PainterFixture.h"

using namespace PainterFixtures;
namespace fs = std::filesystem;

namespace {

class PictureFilesTest : public PainterTest {
protected:
    std::string Folder() const { return (dataDir.path() / "StaticColoring").string(); }

    // Runs frames until the worker's write has come back to the main thread.
    bool Settle(const Tavo::Core::Asyncs::Promise<>& p) {
        // The limit turns a write that never ends into a failed test instead of a hang. The result
        // says only that the save is over, not that it went well.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!p.IsCompleted() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::yield();
        }
        return p.IsCompleted();
    }
    // Leaves a red stroke in A and B filled with blue, then goes back to the brush so that a later
    // Stroke draws a line again.
    void Paint() {
        Stroke(WorldOfPixel(4, 4), WorldOfPixel(12, 10));
        painter->SetToolIndex(1);
        Tap(WorldOfPixel(24, 3));
        painter->SetToolIndex(0);
    }
    // Counts the captured log, where a failed write or an unreadable picture shows up, since Save
    // does not throw it at the caller.
    int ErrorLines() const { return int(log.Count(Engine::LogLevel::Error)); }
};

}  // namespace

TEST_F(PictureFilesTest, SaveThenLoadReproducesThePaintingAndThePreviewShowsTheOutline) {
    Start();
    Paint();
    auto painted = Bytes();
    auto save = painter->Save(Folder());
    ASSERT_TRUE(Settle(save));
    EXPECT_FALSE(save.GetAwaiter()->HasException());
    ASSERT_TRUE(fs::exists(Folder() + "/Tiny.png"));
    ASSERT_TRUE(fs::exists(Folder() + "/Tiny_Preview.png"));

    auto picture = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(Folder() + "/Tiny.png"));
    EXPECT_EQ(picture.width, 32);
    EXPECT_EQ(picture.height, 16);
    auto preview = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(Folder() + "/Tiny_Preview.png"));
    EXPECT_EQ(preview.width, 16);
    EXPECT_EQ(preview.height, 8);
    // The ink column of the preview (x 7..8 of 16) is dark; the blank canvas beside it is not.
    const uint8_t* row = preview.row(2);
    // Row 2 from the top covers canvas y 10 and 11, and preview x 3 covers canvas x 6 and 7. The
    // stroke from (4, 4) to (12, 10) passes below that spot, so its alpha is still 0.
    EXPECT_LT(row[7 * 4], 80);
    EXPECT_EQ(row[3 * 4 + 3], 0);

    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), painted);
    // Otherwise an Undo right after loading could bring back a canvas from before the load.
    for (int i = 1; i < painter->Canvases().Size(); ++i)
        EXPECT_EQ(Hash(*painter->Canvases().At(i)), Hash(Live())) << "every canvas holds the loaded picture";

    // Saving again overwrites both files with the newer painting.
    Stroke(WorldOfPixel(2, 12), WorldOfPixel(10, 12));
    auto newer = Bytes();
    ASSERT_TRUE(Settle(painter->Save(Folder())));
    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), newer);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PictureFilesTest, AFailedSaveKeepsTheOldFilesAndThePaintingInMemoryUntilARetryWritesIt) {
    Start();
    Paint();
    ASSERT_TRUE(Settle(painter->Save(Folder())));
    auto pictureBefore = Engine::Files::ReadAllBytes(Folder() + "/Tiny.png");
    auto previewBefore = Engine::Files::ReadAllBytes(Folder() + "/Tiny_Preview.png");

    Stroke(WorldOfPixel(2, 12), WorldOfPixel(10, 12));
    auto newer = Bytes();
    // Throws when the new bytes are written but not yet renamed over the old file, the last point
    // at which a save can fail with the old file whole.
    Engine::Files::SetBeforeRenameHookForTests(
        [](const fs::path&) { throw std::runtime_error("No space left on device"); });
    auto save = painter->Save(Folder());
    bool settled = Settle(save);
    // The hook is global, so it is removed before any assertion can leave the test early and pass
    // it on to the next one.
    Engine::Files::SetBeforeRenameHookForTests(nullptr);
    ASSERT_TRUE(settled);
    EXPECT_FALSE(save.GetAwaiter()->HasException()) << "whoever waits on a save goes on";
    ASSERT_EQ(ErrorLines(), 2) << "the picture and the preview each say why";
    EXPECT_NE(log.Lines(Engine::LogLevel::Error)[0].find("No space left on device"), std::string::npos);
    EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny.png"), pictureBefore);
    EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny_Preview.png"), previewBefore);
    for (const auto& e : fs::directory_iterator(Folder()))
        EXPECT_EQ(e.path().extension(), ".png") << "no temporary file is left behind: " << e.path();

    // The painting is still there: a level opening now shows it, not the older file.
    auto& saves = Pigmo::Controllers::Saves::PictureSaves::Current();
    // Each file is tracked by its own path, so the picture and its preview both count as unsaved.
    EXPECT_TRUE(saves.Unsaved(Folder() + "/Tiny.png"));
    EXPECT_TRUE(saves.Unsaved(Folder() + "/Tiny_Preview.png"));
    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), newer);

    // Tried again (the child leaves the level), with room on the disk this time.
    saves.RetryFailed();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (saves.PendingCount() > 0 && std::chrono::steady_clock::now() < until) Frames(1);
    EXPECT_EQ(saves.PendingCount(), 0u);
    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), newer) << "the retried file holds the newer painting";
    // Still the two lines from the first attempt: the retry went through without adding one.
    EXPECT_EQ(ErrorLines(), 2);
}

// A moment after each stroke the painting is on disk, saved between strokes, never within one.
TEST_F(PictureFilesTest, EachStrokeIsSavedInTheBackgroundAMomentAfterItEnds) {
    Start();
    painter->LoadOuter(Folder());  // where the level's painting lives: autosaves go there
    Stroke(WorldOfPixel(4, 4), WorldOfPixel(12, 10));
    auto first = Bytes();
    // Holds because Stroke runs only nine frames, less than the delay before an autosave.
    EXPECT_FALSE(fs::exists(Folder() + "/Tiny.png")) << "not at once: a moment after";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the preview and then expects the picture, so the picture has to be on disk by the
    // time the preview is.
    while (!fs::exists(Folder() + "/Tiny_Preview.png") && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::yield();
    }
    ASSERT_TRUE(fs::exists(Folder() + "/Tiny.png"));
    // A file can be on disk before the main thread has heard of it, so the pending count is
    // drained as well, within the same 20 seconds.
    auto& saves = Pigmo::Controllers::Saves::PictureSaves::Current();
    while (saves.PendingCount() > 0 && std::chrono::steady_clock::now() < until) Frames(1);
    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), first);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PictureFilesTest, ADamagedForeignOrHugePictureGivesABlankCanvasAndOneErrorLine) {
    Start();
    const fs::path bad = fs::path(PIGMO_TEST_DATA_DIR) / "coloring/data/bad/pictures";
    for (const char* file : {"truncated.png", "foreign.png", "huge_header.png", "bad_crc.png"}) {
        SCOPED_TRACE(file);
        // Each file starts with an empty folder; a copy set aside in the round before would
        // otherwise take the name expected below.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        fs::copy_file(bad / file, Folder() + "/Tiny.png");
        // Fills B with blue, so the blank pixel at (24, 3) shows that the failed load cleared the
        // canvases and did not merely leave them alone.
        Paint();
        log.Clear();
        painter->LoadOuter(Folder());
        for (int i = 0; i < painter->Canvases().Size(); ++i)
            EXPECT_EQ(painter->Canvases().At(i)->GetPixel32(24, 3), (Engine::Color32{255, 255, 255, 0})) << i;
        EXPECT_EQ(ErrorLines(), 1);
        // The child's file is kept aside before anything could replace it, once: opening the
        // level again finds no damaged file and makes no second copy.
        EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny.unreadable.png"),
                  Engine::Files::ReadAllBytes(bad / file));
        EXPECT_FALSE(fs::exists(Folder() + "/Tiny.png"));
        // The damaged file has been moved away, so this load finds no picture at all, which is not
        // an error, and the count stays at 1.
        painter->LoadOuter(Folder());
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_FALSE(fs::exists(Folder() + "/Tiny.unreadable-2.png"));
    }
}

// A level that was never painted has no file. That is the normal first opening: the canvas is
// cleared and nothing is logged.
TEST_F(PictureFilesTest, NoPictureFileLeavesAClearedCanvas) {
    Start();
    Paint();
    painter->LoadOuter(Folder());
    EXPECT_TRUE(PaintedRegions().empty());
    EXPECT_EQ(ErrorLines(), 0);
}

// Splitting the rows into bands must not show in the decoded image. 40 rows do not divide evenly
// by 3 or 7, so bands of unequal height are covered too.
TEST(PictureCodec, BandedEncodingDecodesToTheSameImage) {
    Engine::Image im(64, 40, 4);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            uint8_t* p = im.row(y) + x * 4;
            // The largest values are 63 * 4 = 252 and 39 * 6 = 234, so nothing wraps. The columns
            // below x 20 are transparent but keep their colours, which the encoder must not drop.
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 6), p[2] = uint8_t((x / 8 + y / 8) % 2 * 255),
            p[3] = uint8_t(x < 20 ? 0 : 255);
        }
    for (int bands : {1, 2, 3, 7}) {
        auto bytes = Pigmo::Minigames::Coloring::PictureCodec::EncodePng(im, bands);
        auto back = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size());
        EXPECT_EQ(back.channels, 4) << bands;
        EXPECT_EQ(back.pixels, im.pixels) << bands;
    }
}
