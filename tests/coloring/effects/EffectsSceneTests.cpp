// Plays "Scenes/EffectsTest" by taps: the clouds and the band move, the vignette darkens the
// corners, and tapped parts of the flower appear in color. With PIGMO_SCREENSHOT_DIR set, the
// frames are also written there.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "coloring/effects/EffectsTestScene.h"
#include "coloring/effects/TavoColoringSprite.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

namespace {

using namespace Tavo::Fx::Sprites;

class EffectsSceneTest : public TestSupport::AppTest {
protected:
    EffectsSceneTest() {
        // Frames written for people are larger; the checks run on a small, cheap screen.
        bool writing = std::getenv("PIGMO_SCREENSHOT_DIR") != nullptr;
        Engine::Screen::SetResolution(writing ? 960 : 480, writing ? 540 : 270);
        RegisterEffectsTestScene();
        app.LoadScene(kEffectsTestScene);
        Frames(3);
    }
    ~EffectsSceneTest() override {
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    Engine::Image Shot(const std::string& name) {
        Engine::Rendering::Of(app).CompositeScreen(true);
        auto image = Engine::Screenshot::CaptureScreen();
        if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"))
            Engine::Screenshot::WritePng(image, std::filesystem::path(dir) / (name + ".png"));
        return image;
    }
    static Engine::Color32 At(const Engine::Image& image, int x, int y) {
        const uint8_t* p = image.pixels.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // World point to screen pixel (y up): the view is 19.2 units wide around the origin.
    static Engine::Vector2 Screen(Engine::Vector2 world) {
        float w = float(Engine::Screen::width()), h = float(Engine::Screen::height()), unit = w / 19.2f;
        return {w * 0.5f + world.x * unit, h * 0.5f + world.y * unit};
    }
    void Tap(Engine::Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
};

TEST_F(EffectsSceneTest, TapsColorTheFlowerWhileTheBackgroundMoves) {
    auto* flower = app.FindObjectOfType<Coloring::TavoColoringSprite>();
    ASSERT_NE(flower, nullptr);
    Engine::Transform* cloud = nullptr;
    for (auto* root : app.activeScene().rootObjects())
        if (root->name() == "Clouds") cloud = root->transform()->Find("Cloud1");
    ASSERT_NE(cloud, nullptr);
    float cloudX = cloud->position().x;

    auto before = Shot("effects-before");
    // The middle of the flower: local (0, 0.4) scaled by 2.2 from (0, -0.3).
    Engine::Vector2 middle = Screen({0, 0.58f});
    Engine::Vector2 petal = Screen({0, 1.9f});
    auto middleBefore = At(before, int(middle.x), int(middle.y));
    Tap(middle);
    Tap(petal);
    Tap(Screen({8, -1}));  // off the flower: nothing
    Frames(30);
    auto after = Shot("effects-after");

    EXPECT_EQ(flower->palette()->colors()[1].a, 255);
    EXPECT_EQ(flower->palette()->colors()[5].a, 255);
    EXPECT_EQ(flower->palette()->colors()[2].a, 0);
    auto middleAfter = At(after, int(middle.x), int(middle.y));
    EXPECT_NE(middleAfter.b, middleBefore.b);  // the sky's blue gave way to the yellow middle
    EXPECT_GT(middleAfter.r, 200);
    EXPECT_LT(middleAfter.b, 120);
    EXPECT_GT(cloud->position().x, cloudX);  // the clouds drift right
    // The vignette darkens the corners against the middle of the sky.
    auto corner = At(after, 2, after.height - 3), sky = At(after, after.width / 2, after.height * 25 / 27);
    EXPECT_LT(int(corner.r) + corner.g + corner.b, int(sky.r) + sky.g + sky.b - 120);
}

}  // namespace
