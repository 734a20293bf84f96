// The game run headless on "Scenes/SkeletonTest": the characters are drawn and move.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "tests/common/TestApp.h"

// Starts the built game as a separate process for 100 frames and compares the first screenshot
// with the one taken at exit. Output and pictures go to a temporary directory; the log is shown if
// the run fails and is searched for skeleton errors at the end. The test is skipped when the game
// has not been built.
TEST(SkeletonTestScene, HeadlessRunDrawsMovingCharacters) {
    // The game is expected one directory above the one that holds this test program.
    auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pigmo";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "pigmo not built at " << exe;
    TestSupport::TempDir dir;
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + exe.string() +
                      " --headless --scene Scenes/SkeletonTest --frames 100" + " --data-dir " +
                      (dir.path() / "data").string() + " --screenshot-dir " +
                      (dir.path() / "shots").string() + " > " + (dir.path() / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Engine::Files::ReadAllText(dir.path() / "log.txt");
    auto first = Engine::ImageCodec::Decode(
        Engine::Files::ReadAllBytes(dir.path() / "shots/001-Scenes_SkeletonTest.png"));
    auto last = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(dir.path() / "shots/002-exit.png"));
    ASSERT_EQ(first.width, last.width);
    // The characters' dark outlines cover a good share of the frame, and the pose changed.
    size_t ink = 0, changed = 0;
    // Moves a whole pixel at a time, whatever the channel count.
    for (size_t i = 0; i + 3 < first.pixels.size(); i += size_t(first.channels)) {
        if (first.pixels[i] < 90 && first.pixels[i + 1] < 70 && first.pixels[i + 2] < 60) ++ink;
        if (first.pixels[i] != last.pixels[i] || first.pixels[i + 1] != last.pixels[i + 1]) ++changed;
    }
    size_t total = first.pixels.size() / size_t(first.channels);
    // Asks for more than 1% dark pixels, and below for more than 0.2% changed ones.
    EXPECT_GT(ink, total / 100);
    EXPECT_GT(changed, total / 500);
    EXPECT_EQ(Engine::Files::ReadAllText(dir.path() / "log.txt").find("error: [Skeleton]"),
              std::string::npos);
}
