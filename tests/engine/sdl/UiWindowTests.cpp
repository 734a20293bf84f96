#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/image/ImageCodec.h"
#include "engine/render/Screen.h"
#include "engine/sdl/SdlWindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"
#include "tests/engine/sdl/XvfbDisplay.h"

using namespace Engine;
using namespace std::chrono_literals;

namespace {

using TestSupport::BuildDir;
using TestSupport::Child;
using TestSupport::ReadBytes;
using TestSupport::RunLimited;
using TestSupport::WaitFor;

}  // namespace

// pigmo in a real window under Xvfb: xdotool clicks the button of the UI test scene, and the last
// frame shows the counter label changed, exactly as the same tap scripted headless shows it.
TEST(UiWindow, RealClickOnTheButtonChangesTheLabel) {
    if (TestSupport::FindOnPath("xdotool").empty()) GTEST_SKIP() << "no xdotool";
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    auto exe = BuildDir() / "pigmo";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "pigmo not built at " << exe;
    TestSupport::TempDir dir;
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string scene = "Scenes/UiTest";

    // The headless twin: the same tap from a script, at the button's centre in reference units.
    {
        std::ofstream(dir.path() / "tap.txt") << "0.2 tap 960 520\n";
        Child headless({exe.string(), "--headless", "--scene", scene, "--frames", "30", "--input-script",
                        (dir.path() / "tap.txt").string(), "--data-dir", (dir.path() / "data").string(),
                        "--screenshot-dir", (dir.path() / "headless").string()},
                       dir.path() / "headless.txt");
        ASSERT_TRUE(headless.started());
        ASSERT_EQ(headless.Wait(30s), 0);
    }

    auto windowDir = dir.path() / "window";
    Child game({exe.string(), "--scene", scene, "--data-dir", (dir.path() / "data").string(),
                "--screenshot-dir", windowDir.string()},
               dir.path() / "window.txt");
    ASSERT_TRUE(game.started());
    // The first screenshot is written after the scene's first frame: the window is up and running.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(windowDir / "001-Scenes_UiTest.png"); }, 20s))
        << TestSupport::ReadText(dir.path() / "window.txt");
    std::string id;
    ASSERT_EQ(RunLimited("xdotool search --sync --onlyvisible --name '^pigmo$'", &id), 0);
    id = id.substr(0, id.find('\n'));
    // The button's centre in the 1280 x 720 window (y from the top).
    ASSERT_EQ(RunLimited("xdotool mousemove --window " + id + " 640 373 click 1"), 0);
    std::this_thread::sleep_for(300ms);  // let the X server hand the click over
    // SDL turns SIGTERM into a quit; the frame with the pending click still runs, then "exit" is shot.
    kill(game.pid(), SIGTERM);
    ASSERT_EQ(game.Wait(20s), 0);

    auto before = ImageCodec::Decode(ReadBytes(windowDir / "001-Scenes_UiTest.png"));
    auto after = ImageCodec::Decode(ReadBytes(windowDir / "002-exit.png"));
    ASSERT_EQ(after.width, 1280);
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    // Only rows of the counter label (its rect spans 200..266 px from the top) changed.
    int changedRows = 0;
    for (int y = 0; y < after.height; ++y) {
        bool same = std::equal(before.row(y), before.row(y) + size_t(after.width) * 4, after.row(y));
        if (!same) {
            ++changedRows;
            EXPECT_TRUE(y >= 193 && y < 260) << "row " << y << " changed outside the label";
        }
    }
    EXPECT_GT(changedRows, 10);
    EXPECT_EQ(ReadBytes(windowDir / "002-exit.png"), ReadBytes(dir.path() / "headless" / "002-exit.png"))
        << "the window's last frame differs from the scripted headless tap";
}

// Text typed into the window comes as SDL text input and reaches the focused field whole.
class UiWindowHostTest : public TestSupport::AppTest {};

TEST_F(UiWindowHostTest, SdlTextInputReachesTheFocusedField) {
    TestSupport::XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    [[maybe_unused]] TestSupport::InProcessWindowScope windowScope;
    SdlWindowHost host("test", 64, 48);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<UI::Canvas>();
    auto* g = GameObject::Create("Field", canvas->transform());
    g->AddComponent<UI::RectTransform>();
    auto* field = g->AddComponent<UI::InputField>();
    field->ActivateInputField();
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strncpy(text.text.text, "Ёжик", sizeof text.text.text - 1);
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    host.PumpEvents();
    Frames(1);
    EXPECT_EQ(field->text(), "Ёжи");
}
