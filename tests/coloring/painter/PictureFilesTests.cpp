#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "coloring/painter/PictureCodec.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "tests/coloring/painter/PainterFixture.h"

using namespace PainterFixtures;
namespace fs = std::filesystem;

namespace {

class PictureFilesTest : public PainterTest {
protected:
    std::string Folder() const { return (dataDir.path() / "StaticColoring").string(); }

    // Runs frames until the worker's write has come back to the main thread.
    bool Settle(const Tavo::Core::Asyncs::Promise<>& p) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!p.IsCompleted() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::yield();
        }
        return p.IsCompleted();
    }
    void Paint() {
        Stroke(WorldOfPixel(4, 4), WorldOfPixel(12, 10));
        painter->SetToolIndex(1);
        Tap(WorldOfPixel(24, 3));
        painter->SetToolIndex(0);
    }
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
    EXPECT_LT(row[7 * 4], 80);
    EXPECT_EQ(row[3 * 4 + 3], 0);

    painter->Clear(true);
    painter->LoadOuter(Folder());
    EXPECT_EQ(Bytes(), painted);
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

TEST_F(PictureFilesTest, AKillDuringASaveLeavesThePreviousFilesIntact) {
    Start();
    Paint();
    ASSERT_TRUE(Settle(painter->Save(Folder())));
    auto pictureBefore = Engine::Files::ReadAllBytes(Folder() + "/Tiny.png");
    auto previewBefore = Engine::Files::ReadAllBytes(Folder() + "/Tiny_Preview.png");

    Stroke(WorldOfPixel(2, 12), WorldOfPixel(10, 12));
    Engine::Files::SetBeforeRenameHookForTests(
        [](const fs::path&) { throw std::runtime_error("power cut"); });
    auto save = painter->Save(Folder());
    bool settled = Settle(save);
    Engine::Files::SetBeforeRenameHookForTests(nullptr);
    ASSERT_TRUE(settled);
    EXPECT_TRUE(save.GetAwaiter()->HasException());
    EXPECT_EQ(ErrorLines(), 1) << "a failed save is logged even when nobody waits for it";
    EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny.png"), pictureBefore);
    EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny_Preview.png"), previewBefore);
    for (const auto& e : fs::directory_iterator(Folder()))
        EXPECT_EQ(e.path().extension(), ".png") << "no temporary file is left behind: " << e.path();
}

TEST_F(PictureFilesTest, ADamagedForeignOrHugePictureGivesABlankCanvasAndOneErrorLine) {
    Start();
    const fs::path bad = fs::path(PIGMO_TEST_DATA_DIR) / "coloring/data/bad/pictures";
    for (const char* file : {"truncated.png", "foreign.png", "huge_header.png", "bad_crc.png"}) {
        SCOPED_TRACE(file);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        fs::copy_file(bad / file, Folder() + "/Tiny.png");
        Paint();
        log.Clear();
        painter->LoadOuter(Folder());
        for (int i = 0; i < painter->Canvases().Size(); ++i)
            EXPECT_EQ(painter->Canvases().At(i)->GetPixel32(24, 3), (Engine::Color32{255, 255, 255, 0})) << i;
        EXPECT_EQ(ErrorLines(), 1);
        // The child's file is copied aside before anything could replace it.
        EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny.unreadable.png"),
                  Engine::Files::ReadAllBytes(bad / file));
        EXPECT_EQ(Engine::Files::ReadAllBytes(Folder() + "/Tiny.png"),
                  Engine::Files::ReadAllBytes(bad / file));
    }
}

TEST_F(PictureFilesTest, NoPictureFileLeavesAClearedCanvas) {
    Start();
    Paint();
    painter->LoadOuter(Folder());
    EXPECT_TRUE(PaintedRegions().empty());
    EXPECT_EQ(ErrorLines(), 0);
}

TEST(PictureCodec, BandedEncodingDecodesToTheSameImage) {
    Engine::Image im(64, 40, 4);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            uint8_t* p = im.row(y) + x * 4;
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
