// Plays "Scenes/WindowsTest" by taps and checks the frames: a window dims the scene behind it and
// shows its text. With PIGMO_SCREENSHOT_DIR set, the frames are also written there as PNG files.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/controllers/windows/WindowsController.h"
#include "shell/ui/buttons/ProgressButton.h"
#include "shell/ui/windows/WindowsTestScene.h"
#include "tests/common/TestInput.h"
#include "tests/shell/support/ShellTestSupport.h"

namespace {

using namespace Pigmo::UI::Windows;

// Fixture that starts each test from a freshly loaded scene. Tests reach the scene through Find,
// act on it through Tap, and pass the frames from Shot to Luma where brightness matters. Text and
// state are read straight from the components.
class WindowScreenshotTest : public TestSupport::AppTest {
protected:
    WindowScreenshotTest() {
        // Frames written for people to look at are larger; the checks run on a small, cheap screen.
        bool writing = std::getenv("PIGMO_SCREENSHOT_DIR") != nullptr;
        // The resolution is set through a static call and outlives the fixture, so the destructor
        // puts the default size back for the tests that follow.
        Engine::Screen::SetResolution(writing ? 960 : 480, writing ? 540 : 270);
        Engine::Random::InitState(3);
        Engine::Platform::SetCurrentPlatform(Engine::RuntimePlatform::LinuxPlayer);
        Engine::Localization::LocalizationManager::Of(app).LoadFrom(Engine::Platform::ContentPath() /
                                                                    "localization");
        // The scene is registered first because LoadScene finds it by name.
        RegisterWindowsTestScene();
        app.LoadScene(kWindowsTestScene);
        Frames(2);
    }
    ~WindowScreenshotTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    // Composites the screen anew before the capture, so the image shows the state reached by the
    // last Frames call. The image is returned whether or not a file is written, so the checks do
    // not depend on the environment variable.
    Engine::Image Shot(const std::string& name) {
        Engine::Rendering::Of(app).CompositeScreen(true);
        auto image = Engine::Screenshot::CaptureScreen();
        if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"))
            Engine::Screenshot::WritePng(image, std::filesystem::path(dir) / (name + ".png"));
        return image;
    }
    // Luma at a point given as fractions of the screen from the lower left (rows run top-down).
    static float Luma(const Engine::Image& image, float fx, float fy) {
        // Both fractions must stay below 1, or the index leaves the row or the image. On a 480 by
        // 270 frame, (0.02, 0.04) gives x = 9 and y = 10, which is row 259 counted from the top.
        // Each pixel takes four bytes, and the fourth is not used.
        int x = int(fx * float(image.width)), y = int(fy * float(image.height));
        const uint8_t* p = image.pixels.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    }
    template <class T>
    T* Find(const std::string& name) {
        // The first match wins, so a name must be unique among components of type T for the result
        // to be certain. Without a match the result is null.
        for (auto* c : app.FindObjectsOfType<T>(true))
            if (c->name() == name) return c;
        return nullptr;
    }
    void Tap(Engine::Component* c) {
        auto p = ShellTestSupport::UiTestPoint(c);
        // Press and release go into separate frames at the same point, which was worked out before
        // the press. The frames after the release let the click take effect before the caller
        // checks anything.
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, p);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, p);
        Frames(2);
    }
};

TEST_F(WindowScreenshotTest, MessageWindowOverTheSceneDimsItAndShowsItsLines) {
    auto before = Shot("windows-scene");
    Tap(Find<Engine::UI::Button>("Section1"));
    // The brightness checks need the dimming and the window at rest, so the frame is taken well
    // after the tap.
    Frames(40);
    auto after = Shot("windows-message");
    // A corner of the scene is dimmed; the window's paper in the middle is light.
    EXPECT_LT(Luma(after, 0.02f, 0.04f), Luma(before, 0.02f, 0.04f) * 0.6f);
    // Luma runs from 0 to 255, and the point lies slightly above the middle of the screen.
    EXPECT_GT(Luma(after, 0.5f, 0.55f), 200);
    auto* line = Find<Engine::UI::Text>("Line1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Well done!");
    ASSERT_TRUE(line->renderedTexture());

    // OK closes it and the scene comes back undimmed.
    auto* windows = app.FindObjectOfType<Pigmo::Controllers::Windows::WindowsController>();
    Tap(windows->_messageWindow->_closeButton.get());
    Frames(30);
    auto closed = Shot("windows-closed");
    // Two luma levels of tolerance let small rounding differences pass but not a dim layer left
    // behind.
    EXPECT_NEAR(Luma(closed, 0.02f, 0.04f), Luma(before, 0.02f, 0.04f), 2);
}

TEST_F(WindowScreenshotTest, GateShowsTheQuestionAndARightAnswerRunsTheAction) {
    Tap(Find<Engine::UI::Button>("Gear"));
    Frames(40);
    Shot("windows-gate");
    auto* gate = app.FindObjectOfType<Parental::ParentalWindow>();
    ASSERT_TRUE(gate->IsShowed());
    EXPECT_EQ(Find<Engine::UI::Text>("Title")->text(), "Ask your parents");
    // The answer is worked out from the gate's own numbers, so the test does not rely on what the
    // seed happens to draw.
    int sum = gate->firstNumber() + gate->secondNumber();
    Engine::UI::Button* right = nullptr;
    for (auto& b : gate->buttons())
        if (b->gameObject()->GetComponentInChildren<Engine::UI::Text>(true)->text() == std::to_string(sum))
            right = b.get();
    ASSERT_NE(right, nullptr);
    Tap(right);
    // This wait has to cover both the delay before the answer is judged and the hiding that
    // follows.
    Frames(60);
    EXPECT_FALSE(gate->IsShowed());
    EXPECT_EQ(Find<Engine::UI::Text>("Line2")->text(), "Hello, grown-up!");
    Shot("windows-after-gate");
}

TEST_F(WindowScreenshotTest, QuestionWindowBecomesTheCurrentWindow) {
    Tap(Find<Engine::UI::Button>("Section2"));
    Frames(40);
    Shot("windows-question");
    auto* windows = app.FindObjectOfType<Pigmo::Controllers::Windows::WindowsController>();
    // Unlike the message window, which leaves currentWindow null, the question window is tracked
    // by the controller until its hiding has ended.
    ASSERT_NE(windows->currentWindow(), nullptr);
    Tap(Find<Engine::UI::Button>("No"));
    Frames(40);
    EXPECT_EQ(windows->currentWindow(), nullptr);
}

TEST_F(WindowScreenshotTest, NoInternetAndWaitingWindowsShowOverTheScene) {
    auto* windows = app.FindObjectOfType<Pigmo::Controllers::Windows::WindowsController>();
    windows->ShowNoInternetWindow();
    Frames(30);
    Shot("windows-no-internet");
    EXPECT_EQ(Find<Engine::UI::Text>("Message")->text(), "No internet connection. Please try again later.");
    // The path below this window's root cannot pick up an Ok button that belongs to another
    // window, as a search by name could.
    Tap(windows->_noInternetWindow->root()
            ->transform()
            ->Find("Frame/Ok")
            ->GetComponent<Engine::UI::Button>());
    Frames(30);
    EXPECT_FALSE(windows->_noInternetWindow->IsShowed());
    auto* waiting = windows->ShowWaitingWindow();
    Frames(30);
    Shot("windows-waiting");
    EXPECT_TRUE(waiting->IsShowed());
}

TEST_F(WindowScreenshotTest, ProgressButtonFillsByTapsAndLightsUp) {
    auto* tile = Find<Engine::UI::Button>("Section3");
    auto* progress = app.FindObjectOfType<Pigmo::UI::Buttons::ProgressButton>();
    for (int i = 0; i < 3; ++i) {
        Tap(tile);
        Frames(12);
    }
    // The exact comparison with 1 needs the fill to have come to rest after the third tap.
    Frames(20);
    Shot("windows-progress-full");
    EXPECT_TRUE(progress->button()->interactable());
    EXPECT_FLOAT_EQ(progress->_fillImage->fillAmount(), 1);
    // A tap on the full button uses the progress up: the fill goes back to 0 and the button is
    // disabled again.
    Tap(progress->button());
    Frames(35);
    EXPECT_FALSE(progress->button()->interactable());
    EXPECT_FLOAT_EQ(progress->_fillImage->fillAmount(), 0);
}

}  // namespace
