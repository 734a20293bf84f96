// The painter in a real window under Xvfb: an xdotool mouse drag over the picture of
// "Scenes/PaintTest" paints a brush stroke, and only the rows around the stroke change.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "engine/image/ImageCodec.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"
#include "tests/engine/sdl/XvfbDisplay.h"

using namespace std::chrono_literals;

using TestSupport::BuildDir;
using TestSupport::RunLimited;

// Compares two screenshots the game takes itself: the first once the scene is up, the second when
// it exits. Where xdotool, Xvfb or the game binary is missing, the test skips instead of failing.
TEST(PaintWindow, AMouseDragPaintsAStrokeOnThePicture) {
    if (TestSupport::FindOnPath("xdotool").empty()) GTEST_SKIP() << "no xdotool";
    // Declared before the folder and the game, so it is destroyed after them and the display lasts
    // as long as the process drawing on it.
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    auto exe = BuildDir() / "pigmo";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "pigmo not built at " << exe;
    TestSupport::TempDir dir;
    // The game inherits this. A leak report at exit would change its exit code, which has to be 0
    // below.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    auto shots = dir.path() / "window";
    TestSupport::Child game({exe.string(), "--scene", "Scenes/PaintTest", "--data-dir",
                             (dir.path() / "data").string(), "--screenshot-dir", shots.string()},
                            dir.path() / "window.txt");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] { return std::filesystem::exists(shots / "001-Scenes_PaintTest.png"); }, 30s))
        << TestSupport::ReadText(dir.path() / "window.txt");
    std::this_thread::sleep_for(500ms);  // the picture opens in the scene's first frames
    std::string id;
    ASSERT_EQ(RunLimited("xdotool search --sync --onlyvisible --name '^pigmo$'", &id), 0);
    // The search may print several ids, one a line; the first is used.
    id = id.substr(0, id.find('\n'));
    // The House's wall, world (-2.4, -3.0) up to (-2.4, -2.2): 66.7 px a unit in the 1280 x 720
    // window, y from the top.
    ASSERT_EQ(RunLimited("xdotool mousemove --window " + id + " 480 560 mousedown 1"), 0);
    // Eleven moves of 5 px with a pause after each, so that the game gets to see the points in
    // between and not just one jump.
    for (int y = 555; y >= 505; y -= 5) {
        std::this_thread::sleep_for(40ms);
        ASSERT_EQ(RunLimited("xdotool mousemove --window " + id + " 480 " + std::to_string(y)), 0);
    }
    ASSERT_EQ(RunLimited("xdotool mouseup 1"), 0);
    std::this_thread::sleep_for(500ms);
    // The second screenshot is written on the way out, so the game is asked to end in an orderly
    // way and waited for before the files are read.
    kill(game.pid(), SIGTERM);
    ASSERT_EQ(game.Wait(30s), 0) << TestSupport::ReadText(dir.path() / "window.txt");

    auto before = Engine::ImageCodec::Decode(TestSupport::ReadBytes(shots / "001-Scenes_PaintTest.png"));
    auto after = Engine::ImageCodec::Decode(TestSupport::ReadBytes(shots / "002-exit.png"));
    ASSERT_EQ(after.width, 1280);
    ASSERT_EQ(before.height, after.height);
    // Row 530 lies about midway between the press at 560 and the last move at 505.
    const uint8_t* stroke = after.row(530) + 480 * after.channels;
    EXPECT_GT(stroke[0], 200) << "the brush's red";
    EXPECT_LT(stroke[1], 120);
    int changed = 0, outside = 0;
    for (int y = 0; y < after.height; ++y)
        for (int xx = 0; xx < after.width; ++xx) {
            const uint8_t* a = before.row(y) + xx * before.channels;
            const uint8_t* b = after.row(y) + xx * after.channels;
            // Alpha is left out, and each image steps by its own channel count, so the two files
            // may differ in format.
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
            ++changed;
            // The drag covers y 505..560 at x 480. The box adds some 35 to 40 px above and below
            // and 50 px on each side for the brush's width.
            outside += !(y > 470 && y < 600 && xx > 430 && xx < 530);
        }
    EXPECT_EQ(outside, 0) << "only the stroke changed";
    // Guards against a single dot, or no stroke at all, passing the check above.
    EXPECT_GT(changed, 500);
}
