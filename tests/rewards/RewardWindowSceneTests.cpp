// The reward window over the shipped content, as the child sees it: the received part of each
// collectible animal drawn inside its mask on the reward button, after the gift is tapped open.
// Screenshots go to PIGMO_TEST_SHOTS when it names a folder.

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/Canvas.h"
#include "rewards/RewardWindowTemplate.h"
#include "shell/collections/CollectionsController.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::Rewards;
using Pigmo::Controllers::Collections::CollectibleType;

namespace {

// A quarter of the 1920 x 1080 reference size in each direction, so reference coordinates divide
// evenly by 4.
constexpr int kW = 480, kH = 270;

class RewardWindowSceneTest : public ShellTests::GameTest {
protected:
    // Registers a scene that builds the window anew on each load. rewards and parts are reassigned
    // by the builder, so pointers taken from them before a LoadScene must not be used after it.
    RewardWindowSceneTest() : GameTest(kW, kH) {
        Engine::SkeletonJson::RegisterAssetTypes();
        collections =
            root->GetComponentInChildren<Pigmo::Controllers::Collections::CollectionsController>(true);
        RegisterScene("Test/RewardWindow", [this](Engine::Scene&) {
            auto* camGo = Engine::GameObject::Create("Main Camera");
            camGo->set_tag("MainCamera");
            camGo->transform()->set_position({0, 0, -10});
            auto* cam = camGo->AddComponent<Engine::Camera>();
            // Half the visible height, so 10.8 units span the 1080 reference rows: 100 reference
            // pixels a unit.
            cam->set_orthographicSize(5.4f);
            cam->set_backgroundColor(Engine::Color(0.86f, 0.93f, 0.98f, 1));
            auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
            rewards = Engine::GameObject::Create("Rewards")->AddComponent<RewardsController>();
            parts = BuildRewardWindow(canvas->transform(), rewards, cam);
        });
    }
    // Receives the part of `animal` with `index` and opens the window on it, with its skeleton and
    // small background loaded as the minigame scene preloads them (or only those asked for).
    void Open(const std::string& animal, int index, bool skeleton = true, bool background = true) {
        app.LoadScene("Test/RewardWindow");
        Frames(2);
        std::shared_ptr<Pigmo::Configs::Collectibles::CollectibleConfig> collectible;
        for (auto& c : collections->_collectiblesCollectionConfig->CollectibleConfigs())
            if (c->name() == animal) collectible = c;
        // A fatal check leaves only this helper, not the test that called it.
        ASSERT_TRUE(collectible) << animal;
        if (skeleton)
            handles.push_back(Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(
                collectible->_skeletonAnimationReference));
        if (background)
            handles.push_back(Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(
                collectible->_smallBackgroundSpriteReference));
        Frames(3);
        // The window takes the part to show from the controller, so this is set before the window
        // is shown and its states are initialized.
        collections->LastCollectiblePartConfig = collectible->CollectiblePartConfigs()[size_t(index)];
        rewards->_window->Show();
        rewards->InitializeStates();
        // 12 steps of 1/30 s, 0.4 s in all, for the window to appear.
        Frames(12, 1.0f / 30);
    }
    // Reads one pixel of the current screen at reference coordinates with y growing upwards. The
    // image's rows run from the top, so the row is flipped: (960, 570) becomes x 240, y 142, and
    // then row 270 - 1 - 142 = 127. Each pixel takes four bytes.
    Engine::Color32 At(int refX, int refY) {
        Engine::Image image = Engine::Screenshot::CaptureScreen();
        int x = refX * kW / 1920, y = refY * kH / 1080;
        const uint8_t* p = image.row(image.height - 1 - y) + size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Only masks that are active together with all their parents are listed, as "set/mask".
    std::vector<std::string> ShownMasks() {
        std::vector<std::string> out;
        for (auto* m : parts.partView->gameObject()->GetComponentsInChildren<Engine::SpriteMask>(false))
            out.push_back(m->transform()->parent()->gameObject()->name() + "/" + m->gameObject()->name());
        return out;
    }

    Pigmo::Controllers::Collections::CollectionsController* collections = nullptr;
    RewardsController* rewards = nullptr;
    RewardWindowParts parts;
    // Handles pile up over the calls to Open, so whatever one call has loaded stays loaded for the
    // rest of the test.
    std::vector<Engine::AssetHandle<Engine::Asset>> handles;
};

// Leaves a small margin below 255, so slightly shaded white still counts.
bool White(Engine::Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; }

}  // namespace

// Takes one animal for each of the three mask sets and follows the window from the closed gift to
// the opened reward.
TEST_F(RewardWindowSceneTest, EachAnimalsPartIsDrawnInsideItsOwnMaskOnceTheGiftIsOpened) {
    struct Case {
        const char* animal;
        int index;
        CollectibleType type;
        const char* mask;
    } cases[] = {{"Cat", 1, CollectibleType::FourParts, "FourParts/Mask_1"},
                 {"Dog", 4, CollectibleType::SixParts, "SixParts/Mask_4"},
                 {"Owl", 6, CollectibleType::EightParts, "EightParts/Mask_6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animal);
        Open(c.animal, c.index);
        Shot(std::string("reward_") + c.animal + "_closed");
        // Closed: the gift covers the button.
        Engine::Color32 gift = At(900, 480);
        EXPECT_GT(gift.r, 200);
        EXPECT_LT(gift.g, 150);
        // Remembered so that the check after the tap can show that the centre really changed.
        Engine::Color32 closedCentre = At(960, 570);
        Tap(RewardWindowLayout::kGift.x, RewardWindowLayout::kGift.y);
        // 22 steps of 1/30 s, about 0.73 s, let the gift finish opening before the picture is
        // judged.
        Frames(22, 1.0f / 30);
        Shot(std::string("reward_") + c.animal);
        ASSERT_EQ(ShownMasks(), std::vector<std::string>{c.mask});
        EXPECT_EQ(rewards->GetCurrentStateType(collections->LastCollectiblePartConfig), StateType::Rewards);
        // The picture's centre shows the animal's place through the mask; far to the side, outside
        // the cell, the button's white back.
        Engine::Color32 centre = At(960, 570);
        EXPECT_FALSE(White(centre));
        EXPECT_NE(centre, closedCentre);
        // The point 200 to the right of the centre must show the white back for six and eight
        // parts; four parts have the largest cells and are exempt.
        EXPECT_TRUE(White(At(960 + 200, 570)) || c.type == CollectibleType::FourParts);
        EXPECT_TRUE(parts.continueButton->gameObject()->activeInHierarchy());
    }
    // The pictures alone could hide a fallback, so any error logged by the rewards code during the
    // three runs also fails the test.
    for (const auto& line : log.Lines(Engine::LogLevel::Error))
        if (line.find("[Rewards]") != std::string::npos) ADD_FAILURE() << line;
}

TEST_F(RewardWindowSceneTest, TheEmptyRewardAndTheClosingStateShowTheirOwnPictures) {
    app.LoadScene("Test/RewardWindow");
    Frames(2);
    // The collection's own empty part stands for a gift with nothing in it, so the empty view is
    // expected once the gift is opened.
    collections->LastCollectiblePartConfig = collections->_emptyCollectibleConfig;
    rewards->_window->Show();
    rewards->InitializeStates();
    Frames(12, 1.0f / 30);
    Tap(RewardWindowLayout::kGift.x, RewardWindowLayout::kGift.y);
    Frames(22, 1.0f / 30);
    Shot("reward_empty");
    EXPECT_TRUE(parts.rewardButton->_emptyView->activeInHierarchy());
    EXPECT_FALSE(White(At(960, 570)));  // one of the alternative pictures
    EXPECT_TRUE(parts.continueButton->gameObject()->activeInHierarchy());

    // Receiving every part of every collectible leaves nothing to give, which must lead to the
    // closing state instead of another gift.
    for (auto& p : collections->_collectiblesCollectionConfig->CollectibleConfigs())
        for (auto& part : p->CollectiblePartConfigs()) collections->ReceiveCollectiblePart(part);
    // Loading again rebuilds the window, so the closing state is not affected by the gift opened
    // above.
    app.LoadScene("Test/RewardWindow");
    Frames(2);
    rewards->_window->Show();
    rewards->InitializeStates();
    Frames(12, 1.0f / 30);
    Shot("reward_all_collected");
    EXPECT_TRUE(parts.rewardsOverState->root->activeInHierarchy());
    EXPECT_FALSE(parts.rewardsState->root->activeInHierarchy());
    Engine::Color32 star = At(960, 610);
    // High red and green with low blue is the star's yellow.
    EXPECT_GT(star.r, 200);
    EXPECT_GT(star.g, 150);
    EXPECT_LT(star.b, 120);
}

// The two assets differ in weight: without the skeleton there is no animal to show and the empty
// reward takes its place, while a missing background is only logged and the animal still appears.
TEST_F(RewardWindowSceneTest,
       AnAnimalNotLoadedIsLoggedAndShownAsTheEmptyRewardAMissingBackgroundLeavesTheAnimal) {
    Open("Cat", 2, false, false);
    EXPECT_TRUE(
        log.Contains("[Rewards] part Cat_Part3: Cat has no loaded skeleton; shown as the empty reward"));
    EXPECT_TRUE(parts.rewardButton->_emptyView->activeSelf());
    // The part view's first child is switched off in the fallback, so no leftover part shows
    // beside the empty reward.
    EXPECT_FALSE(parts.partView->transform()->GetChild(0)->gameObject()->activeSelf());

    // Cleared so that the next message can only come from the second window.
    log.Clear();
    Open("Dog", 1, true, false);
    EXPECT_TRUE(log.Contains("[Rewards] Dog: its small background is not loaded"));
    EXPECT_FALSE(parts.rewardButton->_emptyView->activeSelf());
    EXPECT_TRUE(parts.partView->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(parts.partView->_mainRenderer->valid());
}
