/*
 * Checks that the SDL window shows exactly the frame the engine rendered. One test runs the game
 * twice, windowed and headless, and compares the screenshot files byte for byte. The others open a
 * window inside the test process, present a frame or part of one, and read the window back. Each
 * starts its own X server first and is skipped when none is available.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/SdlWindowHost.h"
#include "tests/common/TestApp.h"
#include "tests/engine/sdl/XvfbDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's runtime calls this hook by its C name before the exit-time check; a nonzero
// result skips the check. The flag is set once a test has opened an in-process window.
extern "C" int __lsan_is_turned_off() { return TestSupport::g_skipExitLeakCheck ? 1 : 0; }
#endif

using namespace Engine;

namespace {
std::filesystem::path PigmoPath() {
    // The test binary lives in <build>/tests/, the game in <build>/.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pigmo";
}
// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
}  // namespace

TEST(WindowHost, PigmoWindowShowsTheSameFrameAsHeadless) {
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    auto exe = PigmoPath();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "pigmo not built at " << exe;
    TestSupport::TempDir dir;
    auto run = [&](const std::string& mode, const std::filesystem::path& out) {
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + exe.string() + " " + mode +
                          " --scene Scenes/EngineTest --frames 5 --data-dir " +
                          (dir.path() / "data").string() + " --screenshot-dir " + out.string() + " > " +
                          (dir.path() / "log.txt").string() + " 2>&1";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run("", dir.path() / "window"), 0);
    // Read before the headless run, which overwrites the same log.txt.
    auto logBytes = ReadBytes(dir.path() / "log.txt");
    EXPECT_NE(std::string(logBytes.begin(), logBytes.end()).find("in a window"), std::string::npos);
    ASSERT_EQ(run("--headless", dir.path() / "headless"), 0);
    auto shown = ReadBytes(dir.path() / "window" / "001-Scenes_EngineTest.png");
    auto headless = ReadBytes(dir.path() / "headless" / "001-Scenes_EngineTest.png");
    // Two missing files would compare as equal, so emptiness is ruled out first.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, headless);
}

class WindowHostTest : public TestSupport::AppTest {};

TEST_F(WindowHostTest, PresentedFrameIsWhatTheWindowShows) {
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    [[maybe_unused]] TestSupport::InProcessWindowScope windowScope;
    // Declared after the display and the leak scope, so it is destroyed before them: the window
    // closes while its X server still runs.
    SdlWindowHost host("test", 64, 48);
    EXPECT_EQ(Screen::width(), 64);
    EXPECT_EQ(Screen::height(), 48);
    auto& rendering = Rendering::Of(app);
    rendering.set_presenter(&host);
    auto* cam = GameObject::Create("Cam");
    cam->transform()->set_position({0, 0, -10});
    // Half the view height: 4.8 units over 48 px gives 10 px per unit. The sprite at (-1, 1) is
    // thus centred 10 px left of and above the middle, at column 22, row 14 from the top, and the
    // pixel tested below lies inside it.
    cam->AddComponent<Camera>()->set_orthographicSize(2.4f);
    auto tex = Texture::Create(10, 10);
    tex->Fill({255, 0, 0, 255});
    auto* g = GameObject::Create("S");
    g->transform()->set_position({-1, 1, 0});
    g->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(tex, 10));
    host.PumpEvents();
    Frames(2);
    Image shown = host.CaptureWindow();
    ASSERT_EQ(shown.width, 64);
    ASSERT_EQ(shown.height, 48);
    Image frame = Screen::frame().ToImage();
    EXPECT_EQ(shown.pixels, frame.pixels);
    // The red square sits up and to the left: near the window's top-left quarter.
    const uint8_t* px = shown.row(10) + 22 * 4;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    // The app belongs to the fixture and outlives the local host, so it must let go of the pointer
    // here.
    rendering.set_presenter(nullptr);
}

// A changed rectangle alone reaches the window, where it lands (rows flipped), and the rest of
// what the window shows stays as it was.
TEST_F(WindowHostTest, APresentedRectangleUpdatesOnlyThatPartOfTheWindow) {
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    [[maybe_unused]] TestSupport::InProcessWindowScope windowScope;
    SdlWindowHost host("test", 64, 48);
    host.PumpEvents();
    auto frame = Texture::Create(64, 48);
    frame->Fill({20, 40, 60, 255});
    // Fills the whole window first, giving a known background for the partial update.
    host.Present(*frame);
    for (int y = 10; y < 20; ++y)
        for (int xx = 30; xx < 40; ++xx) frame->SetPixel32(xx, y, {250, 10, 10, 255});
    frame->SetPixel32(2, 2, {0, 255, 0, 255});  // changed, but not in the presented rectangle
    host.PresentRect(*frame, {30, 10, 10, 10});
    Image shown = host.CaptureWindow();
    ASSERT_EQ(shown.width, 64);
    auto at = [&](int px, int py) {  // frame coordinates, y from the bottom
        // Captured rows run from the top: frame row 10 is window row 37.
        const uint8_t* p = shown.row(47 - py) + px * 4;
        return Color32{p[0], p[1], p[2], 255};
    };
    // The rectangle covers x 30..39 and y 10..19; two opposite corners are checked, then the pixel
    // just left of it.
    EXPECT_EQ(at(30, 10), (Color32{250, 10, 10, 255}));
    EXPECT_EQ(at(39, 19), (Color32{250, 10, 10, 255}));
    EXPECT_EQ(at(29, 10), (Color32{20, 40, 60, 255}));
    EXPECT_EQ(at(2, 2), (Color32{20, 40, 60, 255}));
}
