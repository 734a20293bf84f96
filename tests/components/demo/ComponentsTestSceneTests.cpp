#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/demo/ComponentsTestScene.h"
#include "components/demo/ComponentsTestToys.h"
#include "components/drag/DropController.h"
#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/EventSystem.h"
#include "services/audio/AudioAssets.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "tests/common/RecordingAudio.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;

namespace {

using RecordingAudio = TestSupport::RecordingAudioController;

// 960 x 540 pixels under a camera 10.8 units tall: 50 pixels a unit, the origin at the centre.
class ComponentsSceneTest : public TestSupport::AppTest {
protected:
    ComponentsSceneTest() {
        Engine::Screen::SetResolution(960, 540);
        Engine::Rendering::Of(app).set_forceEveryFrame(true);
        Engine::SkeletonJson::RegisterAssetTypes();
        Tavo::Audio::RegisterAudioAssetTypes();
        auto* host = Engine::GameObject::Create("Audio");
        Engine::DontDestroyOnLoad(host);
        audio = host->AddComponent<RecordingAudio>();
        app.container().Bind<Pigmo::Controllers::Audio::AudioControllerBase>(audio);
        app.container().Bind<Pigmo::Minigames::Components::ISoundPlayer, Pigmo::Controllers::Audio::AudioControllerBase>(audio);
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
    // The screen point of a world point (the view is 19.2 x 10.8 units).
    static Vector2 S(Vector2 world) {
        float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
        return {w / 2 + world.x * w / 19.2f, h / 2 + world.y * h / 10.8f};
    }
    Engine::GameObject* Find(const std::string& name) const {
        for (auto* t : app.FindObjectsOfType<Engine::Transform>())
            if (t->gameObject()->name() == name) return t->gameObject();
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    Vector2 XY(const char* name) const {
        Engine::Vector3 p = Find(name)->transform()->position();
        return {p.x, p.y};
    }
    // A finger carrying what is at `from` in steps to `to` and lifting there, a frame a step: it
    // presses a little before `from`, so the drag begins right on it.
    void Carry(Vector2 from, Vector2 to, int steps = 8) {
        Vector2 way = to - from;
        float length = std::sqrt(way.x * way.x + way.y * way.y);
        Vector2 before = length > 0 ? from - way * (0.25f / length) : from;
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, S(before));
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerMove, S(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            TestSupport::PushTouch(Engine::InputEventType::PointerMove,
                                   S(from + (to - from) * (float(i) / steps)));
            Frames(1);
        }
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, S(to));
        Frames(1);
    }
    void Tap(Vector2 world) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, S(world));
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, S(world));
        Frames(1);
    }

    // Play runs on a small screen (the picture of each frame is most of a frame's cost), the
    // shots on the full one; the drag threshold shrinks with the screen.
    void FullScreen(bool full) {
        Engine::Screen::SetResolution(full ? 960 : 192, full ? 540 : 108);
        Engine::UI::EventSystem::Of(app).dragThreshold = full ? 10 : 2;
    }

    RecordingAudio* audio = nullptr;
};

}  // namespace

TEST_F(ComponentsSceneTest, TheHandTapsTheCandyInsideTheFocusWindowAndATapThroughItEndsTheHint) {
    FullScreen(false);
    Frames(59, 1.0f / 60);
    FullScreen(true);
    Frames(1, 1.0f / 60);
    auto* hand = app.FindObjectOfType<HelpHandController>();
    auto* focus = app.FindObjectOfType<TutorialFocusController>();
    ASSERT_TRUE(hand && focus);
    EXPECT_TRUE(focus->Visible());
    auto* animator = hand->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->GetBool("Visible") && animator->GetBool("Tap"));

    Engine::Image during = Shot("components-hand-and-focus.png");
    // The candy (world (2.4, 0)) is bright in its window; far away is dimmed.
    Engine::Color32 candy = At(during, 590, 285);
    EXPECT_GT(candy.r, 200);
    EXPECT_LT(Brightness(At(during, 100, 450)), 250);
    // The hand's fingertip sits on the candy's centre, the hand below it.
    int skin = 0;
    for (int y = 200; y < 270; ++y)
        for (int x = 590; x < 630; ++x) {
            Engine::Color32 c = At(during, x, y);
            skin += c.r > 230 && c.g > 190 && c.g < 230 && c.b > 140 && c.b < 200;
        }
    EXPECT_GT(skin, 100);

    Tap({2.4f, 0});
    FullScreen(false);
    Frames(44, 1.0f / 60);
    FullScreen(true);
    EXPECT_FALSE(animator->GetBool("Visible"));
    EXPECT_FALSE(focus->Visible());
    Engine::Image after = Shot("components-after-tap.png");
    EXPECT_GT(Brightness(At(after, 100, 450)), 600);
}

TEST_F(ComponentsSceneTest, EveryToyAnswersAFingerAsAChildWouldTryIt) {
    FullScreen(false);
    Frames(30, 1.0f / 60);
    Tap({2.4f, 0});  // the tutorial step out of the way
    Frames(45, 1.0f / 60);

    // A palette star dropped on the board: a copy sticks there, the star pops back into the palette.
    Vector2 star = XY("Item0");
    Carry(star, {-7.9f, 4.3f});
    Frames(40, 1.0f / 60);
    auto* board = Find("Board");
    ASSERT_EQ(board->transform()->childCount(), 1);
    EXPECT_NEAR(board->transform()->GetChild(0)->position().x, -7.9f, 0.05f);
    EXPECT_NEAR(XY("Item0").x, star.x, 1e-3f);
    // The stuck sticker moves on the board, and is thrown away when dragged off it.
    Carry({-7.9f, 4.3f}, {-6.6f, 4.0f});
    Frames(5, 1.0f / 60);
    EXPECT_NEAR(board->transform()->GetChild(0)->position().x, -6.6f, 0.05f);
    Carry(XY("Item2"), {-6.3f, 4.5f});
    Frames(40, 1.0f / 60);
    EXPECT_EQ(board->transform()->childCount(), 2);

    // Two fruits on the shelf, each in the slot nearest where it was let go.
    Carry(XY("Fruit0"), {-2.5f, 4.6f});
    Carry(XY("Fruit2"), {-0.9f, 4.4f});
    Frames(10, 1.0f / 60);
    EXPECT_EQ(Find("Fruit0")->transform()->parent()->gameObject()->name(), "Slot1");
    EXPECT_EQ(Find("Fruit2")->transform()->parent()->gameObject()->name(), "Slot2");

    // The knob pushed to the end of its track.
    Carry(XY("Knob"), {9.3f, 3.8f});
    EXPECT_TRUE(app.FindObjectOfType<Demo::DemoKnob>()->completed);
    EXPECT_NEAR(XY("Knob").x, 9.0f, 1e-3f);

    // A toy carried across its cell stays where it is put.
    Carry(XY("Toy0"), {-6.6f, 0.9f});
    EXPECT_NEAR(XY("Toy0").x, -6.6f, 0.05f);

    // A finger sliding along the top row of bubbles pops all three.
    Carry({-4.3f, 0.75f}, {-0.4f, 0.75f}, 12);
    int popped = 0;
    for (const char* name : {"Bubble0", "Bubble1", "Bubble2"})
        popped += Find(name)->GetComponent<Demo::DemoBubble>()->pops;
    EXPECT_EQ(popped, 3);

    // A swipe turns the windmill; a drag on the pad leaves dots.
    Carry({5.2f, -1.2f}, {9.2f, -1.2f});
    EXPECT_LT(Find("Windmill")->transform()->localEulerAngles().z, 359.0f);
    EXPECT_GT(Find("Windmill")->transform()->localEulerAngles().z, 1.0f);
    Carry({0.8f, -4.6f}, {4.0f, -2.6f}, 10);

    // A flower from the seed bag into the clay pot, the watering can onto the grass pot.
    Carry(XY("SeedBag"), {-6.0f, -3.6f});
    Carry(XY("Can"), {-3.2f, -4.2f});
    Frames(30, 1.0f / 60);
    auto* pot = Find("Pot0");
    ASSERT_EQ(pot->transform()->childCount(), 1);
    EXPECT_NEAR(pot->transform()->GetChild(0)->position().x, -6.2f, 1e-3f);  // snapped to the centre
    EXPECT_NEAR(XY("SeedBag").x, -8.4f, 1e-3f);                              // the bag is back
    // The grass takes the can where it was let go (it kept the quarter unit it was pressed off
    // its centre).
    EXPECT_NEAR(XY("Can").x, -2.95f, 0.05f);

    // The cat has cried on its tap by now.
    Frames(150, 1.0f / 60);
    EXPECT_NE(std::find(audio->played.begin(), audio->played.end(), "CryCat"), audio->played.end());
    FullScreen(true);
    Engine::Image played = Shot("components-played.png");
    // The stuck stickers show on the board, a flower stands in the clay pot.
    EXPECT_LT(Brightness(At(played, 480 + int(-6.6f * 50), 270 + int(4.0f * 50))), 600);
    EXPECT_GT(At(played, 480 + int(-6.2f * 50), 270 + int(-3.9f * 50)).r, 230);
}
