#include "components/demo/ComponentsTestScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Pigmo::Minigames::Components;

namespace {

class ComponentsSceneTest : public TestSupport::AppTest {
protected:
    ComponentsSceneTest() {
        Engine::Screen::SetResolution(960, 540);
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        RegisterComponentsTestScene();
        app.LoadScene(kComponentsTestScene);
    }
    ~ComponentsSceneTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    // With PIGMO_SCREENSHOT_DIR set, the frames are kept there to be looked at.
    Engine::Image Shot(const char* name) {
        Engine::Image image = Engine::Screenshot::CaptureScreen();
        if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            Engine::Screenshot::WritePng(image, std::filesystem::path(dir) / name);
        }
        return image;
    }
    // Screen pixel (x, y from the bottom) of a top-down image.
    static Engine::Color32 At(const Engine::Image& image, int x, int y) {
        const uint8_t* p = image.row(image.height - 1 - y) + size_t(x) * size_t(image.channels);
        return {p[0], p[1], p[2], image.channels == 4 ? p[3] : uint8_t(255)};
    }
    static int Brightness(Engine::Color32 c) { return c.r + c.g + c.b; }
};

}  // namespace

TEST_F(ComponentsSceneTest, TheHandTapsTheCandyInsideTheFocusWindowAndATapThroughItEndsTheHint) {
    Frames(60, 1.0f / 60);
    auto* hand = app.FindObjectOfType<HelpHandController>();
    auto* focus = app.FindObjectOfType<TutorialFocusController>();
    ASSERT_TRUE(hand && focus);
    EXPECT_TRUE(focus->Visible());
    auto* animator = hand->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->GetBool("Visible") && animator->GetBool("Tap"));

    Engine::Image during = Shot("components-hand-and-focus.png");
    // The candy (world (4, -1), 50 pixels a unit) is bright in its window; far away is dimmed.
    Engine::Color32 candy = At(during, 670, 235);
    EXPECT_GT(candy.r, 200);
    EXPECT_LT(Brightness(At(during, 100, 450)), 250);
    // The hand's fingertip sits on the candy's centre, the hand below it.
    int skin = 0;
    for (int y = 150; y < 220; ++y)
        for (int x = 670; x < 710; ++x) {
            Engine::Color32 c = At(during, x, y);
            skin += c.r > 230 && c.g > 190 && c.g < 230 && c.b > 140 && c.b < 200;
        }
    EXPECT_GT(skin, 100);

    TestSupport::PushTouch(Engine::InputEventType::PointerDown, {680, 220});
    TestSupport::PushTouch(Engine::InputEventType::PointerUp, {680, 220});
    Frames(45, 1.0f / 60);
    EXPECT_FALSE(animator->GetBool("Visible"));
    EXPECT_FALSE(focus->Visible());
    Engine::Image after = Shot("components-after-tap.png");
    EXPECT_GT(Brightness(At(after, 100, 450)), 600);
}
