// The reward window in a minigame scene of the real game flow: which state it shows after a
// rewarding block, the gift opened by a tap, and the ways on, each of which leaves the scene once.

#include <gtest/gtest.h>

#include "rewards/RewardWindowTemplate.h"
#include "tests/shell/MinigameTestSupport.h"

using namespace Pigmo::Minigames::Rewards;

namespace {

// Each test plays a block through the real flow, while this fixture adds the scene that holds the
// reward window and taps it by screen position. The pointers to the window's parts are filled by
// the scene builder, so they mean something only after Play has loaded the minigame scene.
class RewardWindowTest : public ShellTests::MinigameFlowTest {
protected:
    RewardWindowTest() {
        // The builder runs whenever the scene is built, so a test that plays twice gets fresh
        // pointers in rewards and parts the second time. Nothing taken from them before a Play may
        // be kept across the next one.
        RegisterScene("Test/Minigame", [this](Engine::Scene& scene) {
            BuildMinigameScene(scene);
            auto* canvas = scene.FindObjectOfType<Engine::UI::Canvas>(true);
            rewards = scene.FindObjectOfType<RewardsController>(true);
            parts = BuildRewardWindow(canvas->transform(), rewards, Engine::Camera::main());
        });
    }
    // A tap at a point of the 1920 x 1080 reference screen (y from the bottom).
    void TapAt(Engine::Vector2 reference) {
        // The test screen is 320 x 180, a sixth of the reference in both directions: the point
        // (960, 540) becomes (160, 90). Press and release are given a frame each, so that the
        // event system sees them as two steps.
        Engine::Vector2 p{reference.x * 320 / 1920, reference.y * 180 / 1080};
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, p);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, p);
        Frames(1);
    }
    // Plays the block and finishes its only minigame; the window opens.
    void Finish(const std::string& block) {
        Play(block);
        TapDone();
        Frames(30);
    }
    bool Shown(Engine::Component* state) {
        // A state is judged by its first child, the content it switches, and through the
        // hierarchy, so a hidden parent also counts as not shown.
        return state->transform()->GetChild(0)->gameObject()->activeInHierarchy();
    }
    bool ContinueShown() { return parts.continueButton->gameObject()->activeInHierarchy(); }
    std::string RewardsAnimatorState() {
        auto info = parts.rewardsState->animator->GetCurrentAnimatorStateInfo(0);
        // The state can only be asked for by name, so the known names are tried in turn; "?" means
        // the animator is in none of them, which then shows up in the failure message.
        for (const char* s : {"Closed", "Opening", "OpenedReward", "OpeningEmpty", "OpenedEmpty"})
            if (info.IsName(s)) return s;
        return "?";
    }
    // Counts the recorded calls that mention both the rewards scene and its init. This catches a
    // second load of the scene, which the name of the active scene alone would not reveal.
    int RewardsLoads() {
        int n = 0;
        for (auto& c : trace.calls)
            n += c.find("Test/Rewards") != std::string::npos && c.find("init") != std::string::npos;
        return n;
    }

    RewardsController* rewards = nullptr;
    RewardWindowParts parts;
};

}  // namespace

TEST_F(RewardWindowTest, AReceivedPartIsShownAndTheGiftOpensToTheWayOnToTheRewardsScene) {
    Finish("Single");
    ASSERT_TRUE(parts.window->IsShowed());
    EXPECT_EQ(rewards->GetCurrentStateType(collections->LastCollectiblePartConfig), StateType::Rewards);
    EXPECT_TRUE(Shown(parts.rewardsState));
    EXPECT_FALSE(Shown(parts.rewardsOverState));
    EXPECT_EQ(parts.rewardButton->collectiblePartConfig(), collections->LastCollectiblePartConfig);
    EXPECT_EQ(parts.rewardsState->collectiblePartConfig->name(), "Bird_Part1");
    EXPECT_EQ(RewardsAnimatorState(), "Closed");
    EXPECT_FALSE(ContinueShown());

    TapAt(RewardWindowLayout::kGift);
    // The flag is set as soon as the gift is tapped and picks the branch of the animation; the
    // opened state is reached only later, hence the 60 frames before it is checked.
    EXPECT_TRUE(parts.rewardsState->animator->GetBool("IsRewardReceived"));
    Frames(60);
    EXPECT_EQ(RewardsAnimatorState(), "OpenedReward");
    ASSERT_TRUE(ContinueShown());
    // The animal's name under the opened part.
    ASSERT_TRUE(parts.rewardButton->_nameLabel->gameObject()->activeInHierarchy());
    EXPECT_EQ(parts.rewardButton->_nameLabel->text(), collections->LastCollectibleConfig()->Name());
    // Opening the gift must not leave the scene by itself; only the continue button does.
    EXPECT_EQ(app.activeScene().name(), "Test/Minigame");

    TapAt(RewardWindowLayout::kContinue);
    // hasLeft turns true with the request, while the minigame scene is still standing. That gap is
    // what the extra taps and calls below are aimed at.
    EXPECT_TRUE(rewards->hasLeft());
    // A second tap and the close button while the scene loads reach nothing; asked in code,
    // both ways on are ignored.
    TapAt(RewardWindowLayout::kContinue);
    TapAt(RewardWindowLayout::kClose);
    rewards->LoadRewardsScene();
    rewards->LaunchNextScene();
    EXPECT_TRUE(log.Contains("request ignored"));
    ASSERT_TRUE(SettleOn("Test/Rewards"));
    // This way into the rewards scene leaves no animal selected by name, unlike a visit from the
    // collection.
    EXPECT_TRUE(collections->SelectedCollectibleConfigName.empty());
    Frames(30);
    EXPECT_EQ(app.activeScene().name(), "Test/Rewards");
    // The 30 frames above give a late second request time to show; the count must still be one.
    EXPECT_EQ(RewardsLoads(), 1);
}

TEST_F(RewardWindowTest, TheEmptyRewardShowsOneAlternativeAndGoesOnByTheAfterCompletionRule) {
    // One empty config serves both rounds, the second of which runs in a newly built scene and
    // must behave like the first.
    auto empty = std::make_shared<Pigmo::Configs::Collectibles::EmptyCollectiblePartConfig>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Play("Single");
        // This has to stand between Play, which builds the controller, and TapDone, which finishes
        // the minigame and opens the window with the reward chosen by then.
        rewards->_debugCollectiblePartConfig = empty;
        TapDone();
        Frames(30);
        ASSERT_TRUE(Shown(parts.rewardsState));
        EXPECT_TRUE(parts.rewardButton->_emptyView->activeSelf());
        EXPECT_FALSE(parts.partView->transform()->GetChild(0)->gameObject()->activeSelf());
        int active = 0;
        // Each active object adds 1, so the sum proves that exactly one alternative is visible,
        // whichever it is.
        for (auto& o : parts.rewardButton->_emptyObjects) active += o->activeSelf();
        EXPECT_EQ(active, 1);
        TapAt(RewardWindowLayout::kGift);
        // With the flag left false the animator takes the other branch and ends in OpenedEmpty
        // instead of OpenedReward.
        EXPECT_FALSE(parts.rewardsState->animator->GetBool("IsRewardReceived"));
        Frames(60);
        EXPECT_EQ(RewardsAnimatorState(), "OpenedEmpty");
        EXPECT_FALSE(parts.rewardButton->_nameLabel->gameObject()->activeInHierarchy()) << "no animal, no name";
        TapAt(RewardWindowLayout::kContinue);
        ASSERT_TRUE(SettleOn("Test/Section"));  // the block's menu, not the rewards scene
    }
    // Counted over both rounds: an empty reward has no piece to place, so the rewards scene is not
    // loaded at all.
    EXPECT_EQ(RewardsLoads(), 0);
}

TEST_F(RewardWindowTest, TheLastPartOfTheWholeCollectionShowsTheClosingState) {
    // Every part but the next is received; the block grants the very last one.
    auto next = collections->GetNextCollectiblePart(false);
    // Once the received parts are cleared, the loop below decides alone what the child owns. The
    // part to leave out was asked for beforehand, while the collection was still in its starting
    // state.
    collections->DebugUnlockAllCollectibles();
    collections->RemoveAllReceivedCollectibleParts();
    for (auto& c : collections->_collectiblesCollectionConfig->CollectibleConfigs())
        for (auto& p : c->CollectiblePartConfigs())
            if (p != next) collections->ReceiveCollectiblePart(p);
    Finish("Single");
    EXPECT_EQ(collections->LastCollectiblePartConfig, next);
    EXPECT_FALSE(Shown(parts.rewardsState));
    // With nothing more to collect there is no gift to open, so the closing state stands in place
    // of the rewards state and leads on by its own button.
    ASSERT_TRUE(Shown(parts.rewardsOverState));
    TapAt(RewardWindowLayout::kOk);
    ASSERT_TRUE(SettleOn("Test/Section"));
}

TEST_F(RewardWindowTest, APartOfNoCollectibleIsLoggedAndTheChildStillGetsBackToTheMenu) {
    Play("Single");
    auto stray = std::make_shared<Pigmo::Configs::Collectibles::CollectiblePartConfig>();
    // The stray part is a real part config but belongs to no animal, so looking up its collectible
    // finds nothing. It is set after Play for the same reason as the empty reward above.
    rewards->_debugCollectiblePartConfig = stray;
    TapDone();
    Frames(30);
    ASSERT_TRUE(Shown(parts.rewardsState));
    // The button shows the service's last collectible or the empty view, never a blank frame.
    EXPECT_NE(parts.rewardButton->_emptyView->activeSelf(),
              parts.partView->transform()->GetChild(0)->gameObject()->activeSelf());
    // The taps go through the gift and the continue button even with this reward, to prove that
    // the child is never stuck in the window.
    TapAt(RewardWindowLayout::kGift);
    Frames(60);
    TapAt(RewardWindowLayout::kContinue);
    ASSERT_TRUE(SettleOn("Test/Section"));
    EXPECT_TRUE(log.Contains(": no collectible holds it"));
    EXPECT_EQ(RewardsLoads(), 0);
}

TEST_F(RewardWindowTest, APartWhoseAnimalIsNotLoadedOpensAndLeadsOnAsTheEmptyReward) {
    Play("Single");
    auto next = collections->GetNextCollectiblePart(false);
    // The reference is broken before the minigame is finished, so the window meets an animal
    // without a skeleton at the moment it opens.
    collections->GetCollectibleConfig(next)->_skeletonAnimationReference = Engine::AssetRef("Test/NoAnimal");
    TapDone();
    Frames(30);
    ASSERT_TRUE(Shown(parts.rewardsState));
    EXPECT_EQ(parts.rewardButton->collectiblePartConfig(), next);
    // The button keeps the real part as its config but shows the empty view. The flag, the
    // animation and the way on must all follow what is shown, not the config.
    EXPECT_TRUE(parts.rewardButton->ShowsEmpty());
    EXPECT_TRUE(parts.rewardButton->_emptyView->activeSelf());
    EXPECT_TRUE(log.Contains("has no loaded skeleton"));
    TapAt(RewardWindowLayout::kGift);
    EXPECT_FALSE(parts.rewardsState->animator->GetBool("IsRewardReceived"));
    Frames(60);
    EXPECT_EQ(RewardsAnimatorState(), "OpenedEmpty");
    TapAt(RewardWindowLayout::kContinue);
    ASSERT_TRUE(SettleOn("Test/Section"));  // not into the jigsaw of a part the child did not see
    EXPECT_EQ(RewardsLoads(), 0);
    EXPECT_EQ(collections->LastCollectiblePartConfig, next) << "the part stays received";
}

TEST_F(RewardWindowTest, TheCloseButtonAppliesTheAfterCompletionRuleOnce) {
    Finish("Single");
    TapAt(RewardWindowLayout::kClose);
    // The gift was never opened here. After the close button both ways on are asked for in code;
    // had the first been obeyed, the rewards scene would have loaded and the count below would not
    // be zero.
    rewards->LoadRewardsScene();
    rewards->LaunchNextScene();
    ASSERT_TRUE(SettleOn("Test/Section"));
    Frames(30);
    EXPECT_EQ(app.activeScene().name(), "Test/Section");
    EXPECT_EQ(RewardsLoads(), 0);
}
