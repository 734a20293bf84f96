// The picture the rewards puzzle is cut from, in its four set-ups, seen through the capture camera.

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonJson.h"
#include "rewards/TextureCameraController.h"
#include "rewards/VisualController.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Rewards;

namespace {

// A blue board with a sparkle system, and a second one switched off by its designer.
std::shared_ptr<Engine::TemplateAsset> Background() {
    // The template builds a new copy under the given parent each time it is used, so tests do not
    // share any objects.
    return std::make_shared<Engine::TemplateAsset>(Engine::Template{
        "Test/Background", [](Engine::Transform* parent) {
            auto* root = Engine::GameObject::Create("Background", parent);
            auto tex = Engine::Texture::Create(2, 2);
            tex->Fill({0, 0, 255, 255});
            auto* board = Engine::GameObject::Create("Board", root->transform())
                              ->AddComponent<Engine::SpriteRenderer>();
            board->set_sprite(Engine::Sprite::Create(tex, 0.1f));  // 20 x 20 units
            // The negative order draws the board behind the animal.
            board->set_sortingOrder(-5);
            Engine::GameObject::Create("Sparkles", root->transform())->AddComponent<Engine::ParticleSystem>();
            auto* off = Engine::GameObject::Create("Snow", root->transform());
            off->AddComponent<Engine::ParticleSystem>();
            // The object is switched off and not removed, so that tests can check it is neither
            // listed nor switched on by a set-up.
            off->SetActive(false);
            return root;
        }});
}

// Builds by hand the smallest picture that the visual controller needs, a sprite root and a
// skeleton, and beside it a capture camera. Tests run a set-up and then look at the objects or at
// single pixels of a capture.
class VisualControllerTest : public TestSupport::AppTest {
protected:
    VisualControllerTest() {
        Engine::SkeletonJson::RegisterAssetTypes();
        cat = Engine::Resources::Load<Engine::SkeletonDataAsset>("skeletons/Cat");
        // The scope lasts until the constructor ends, so every object below is created within it.
        Engine::App::BuildScope scope(app);
        auto* picture = Engine::GameObject::Create("Picture");
        auto* sprites = Engine::GameObject::Create("Sprites", picture->transform());
        auto* skeletonGo = Engine::GameObject::Create("Skeleton", picture->transform());
        skeletonGo->AddComponent<Engine::SkeletonAnimation>();
        visual = picture->AddComponent<VisualController>();
        visual->_spriteRoot = sprites->transform();
        visual->_skeletonRoot = skeletonGo->transform();
        auto* camGo = Engine::GameObject::Create("Capture");
        camGo->transform()->set_position({0, 1, -10});
        // The camera component is disabled; the pictures checked here come from the explicit
        // capture calls.
        camGo->AddComponent<Engine::Camera>()->set_enabled(false);
        capture = camGo->AddComponent<TextureCameraController>();
        // A small square is enough, as only the centre (32, 32) and a corner pixel (1, 1) are
        // read.
        capture->_textureSize = {64, 64};
    }
    // The centre of the capture: the cat's body.
    static Engine::Color32 Centre(const Engine::RenderTexturePtr& t) { return t->GetPixel32(32, 32); }

    std::shared_ptr<Engine::SkeletonDataAsset> cat;
    VisualController* visual = nullptr;
    TextureCameraController* capture = nullptr;
};

}  // namespace

TEST_F(VisualControllerTest, CapturesShowAWhiteSilhouetteThenTheColouredAnimalOnTheBackground) {
    ASSERT_TRUE(cat);
    visual->Initialize(cat, Background());
    ASSERT_NE(visual->background(), nullptr);
    EXPECT_EQ(visual->background()->transform()->position(), (Engine::Vector3{0, 0, 0}));
    // The board is the only sprite in the template, so it is the only one in the list.
    EXPECT_EQ(visual->spriteRenderers().size(), 1u);
    ASSERT_EQ(visual->particleSystems().size(), 1u);  // the switched-off one is left out
    EXPECT_EQ(visual->particleSystems()[0]->gameObject()->name(), "Sparkles");

    capture->Initialize({4, 4});
    // The set-up must come before the capture, as it puts the animal into its pose and colour for
    // the picture.
    visual->SetupForCapture1();
    EXPECT_EQ(visual->skeleton()->AnimationName(), "stop");
    // The sparkles are hidden for the picture, or they could cover the pixels that are compared.
    EXPECT_FALSE(visual->particleSystems()[0]->gameObject()->activeSelf());
    ASSERT_TRUE(visual->fillMaterial());
    EXPECT_EQ(visual->fillMaterial()->shader(), "Sprites/Fill");
    // A fill phase of 1 replaces the colour completely. The material uses the cat's own texture,
    // so the white area keeps the animal's outline.
    EXPECT_FLOAT_EQ(visual->fillMaterial()->GetFloat("_FillPhase"), 1);
    EXPECT_EQ(visual->fillMaterial()->mainTexture(), cat->PrimaryMaterial()->mainTexture());
    capture->Capture1("default1");
    EXPECT_EQ(Centre(capture->capture1()), (Engine::Color32{255, 255, 255, 255}));
    // The corner is still pure blue, which shows that the fill reaches the animal alone and not
    // the background.
    EXPECT_EQ(capture->capture1()->GetPixel32(1, 1), (Engine::Color32{0, 0, 255, 255}));

    visual->SetupForCapture2();
    // With the override gone, the animal is drawn in its own material again.
    EXPECT_TRUE(visual->skeleton()->CustomMaterialOverride().empty());
    capture->Capture2("default2");
    Engine::Color32 body = Centre(capture->capture2());
    // The exact body colour does not matter; it must only be neither the white of the silhouette
    // nor the blue of a missing animal.
    EXPECT_NE(body, (Engine::Color32{255, 255, 255, 255}));
    EXPECT_NE(body, (Engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(Centre(capture->capture1()), (Engine::Color32{255, 255, 255, 255}));  // the first is kept
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(VisualControllerTest, GameHidesTheAnimalAndTheRevealBringsItBackAliveInItsColours) {
    visual->Initialize(cat, Background());
    // Runs first so that the game set-up has something to undo: the white fill is on and the
    // sparkles are off.
    visual->SetupForCapture1();
    visual->SetupForGame();
    EXPECT_FALSE(visual->skeleton()->gameObject()->activeSelf());
    EXPECT_TRUE(visual->skeleton()->CustomMaterialOverride().empty());
    EXPECT_TRUE(visual->particleSystems()[0]->gameObject()->activeSelf());
    EXPECT_TRUE(visual->spriteRenderers()[0]->gameObject()->activeSelf());
    // Switching the particles back on must pass over the system that was off in the template,
    // since it never entered the list.
    EXPECT_FALSE(visual->background()->transform()->Find("Snow")->gameObject()->activeSelf());

    // Called right after the game set-up, so the hidden animal must be switched on again as well
    // as animated: looping, at normal speed and without the fill.
    visual->SetupForAnimation();
    EXPECT_TRUE(visual->skeleton()->gameObject()->activeSelf());
    EXPECT_EQ(visual->skeleton()->AnimationName(), "idle_0");
    EXPECT_TRUE(visual->skeleton()->loop);
    EXPECT_FLOAT_EQ(visual->skeleton()->timeScale, 1);
    EXPECT_TRUE(visual->skeleton()->CustomMaterialOverride().empty());
}

TEST_F(VisualControllerTest, MissingPiecesAreLoggedAndTheSetupsStillRun) {
    visual->Initialize(nullptr, nullptr);
    EXPECT_TRUE(log.Contains("no background template"));
    EXPECT_TRUE(log.Contains("no skeleton data"));
    EXPECT_EQ(visual->background(), nullptr);
    // With neither a background nor a skeleton, the four set-ups are run in the order of a game.
    // There is little to look at afterwards; what counts is that each one returns.
    visual->SetupForCapture1();
    visual->SetupForCapture2();
    visual->SetupForGame();
    visual->SetupForAnimation();
    // The fill material is made from the animal's texture, so without an animal there is none.
    EXPECT_FALSE(visual->fillMaterial());
}
