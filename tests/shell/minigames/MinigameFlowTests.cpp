/*
 * Plays blocks of minigames from launch to reward and checks what is launched, granted, saved and
 * released on the way. Play starts a block, TapDone finishes the running minigame, and SettleOn
 * runs the app until the expected scene is there. Two recorders follow along: the trace holds
 * scene and scenario steps, the events hold what is reported for minigames and blocks. Both pile
 * up until cleared, so the tests empty them between stages. Bad blocks, double launches and the
 * per-minigame custom data are covered at the end.
 */
#include <algorithm>

#include "engine/core/Random.h"
#include "tests/shell/MinigameTestSupport.h"

namespace {

using Engine::AssetRef;
using ShellTests::MinigameFlowTest;

// A small record for the custom data test. The order given to TAVO_RECORD is also the order of the
// members in the stored JSON.
struct Brush {
    int size = 0;
    std::string color;
    TAVO_RECORD(Brush, size, color)
};

// Reading also empties the recorder, so a call returns just what was reported since the previous
// one. Calling it twice in one expectation would compare the second time with an empty string.
std::string Events(TestSupport::Trace& t) {
    std::string s = t.Joined("|");
    t.Clear();
    return s;
}

TEST_F(MinigameFlowTest, WholeBlockThroughTheTestScenario) {
    Play("BlockA");
    // Start-up: the scenario is initialised with the launched minigame (the tutorial too), the
    // level loads, then the scenario starts, and only then does the loading screen go.
    EXPECT_EQ(trace.Joined(), "unload Test/Menu,tutorial init,scenario init Paint,scenario start Level1");
    EXPECT_TRUE(log.Contains("[MinigameManager] Scenario initializing."));
    EXPECT_TRUE(log.Contains("[MinigameManager] Scenario starting."));
    EXPECT_EQ(Events(events), "MinigamesBlockStarted Id=BlockA|MinigameStarted Id=Paint");
    EXPECT_EQ(minigames->GetLaunchedMinigame()->name(), "Paint");

    // The first minigame finishes: the second one's scene loads, no block event, nothing granted.
    trace.Clear();
    TapDone();
    // BlockA holds two minigames, so finishing Paint must not finish the block. The second
    // minigame uses the same scene name, which is why the settle below waits for Test/Minigame
    // again.
    EXPECT_FALSE(minigames->IsFinished());
    ASSERT_TRUE(SettleOn("Test/Minigame"));
    EXPECT_EQ(Events(events), "MinigameFinished Id=Paint|MinigameStarted Id=Stickers");
    EXPECT_EQ(minigames->GetLaunchedMinigame()->name(), "Stickers");
    EXPECT_TRUE(saves->GetProgressData()->collectiblePartsData.empty());

    // The last: finished, a part granted, one completion, saved; the reward flow goes on to the
    // rewards scene (the window comes with its own scene).
    TapDone();
    EXPECT_TRUE(minigames->IsFinished());
    EXPECT_EQ(Events(events), "MinigameFinished Id=Stickers|MinigamesBlockFinished Id=BlockA");
    auto progress = saves->GetProgressData();
    ASSERT_EQ(progress->collectiblePartsData.size(), 1u);
    EXPECT_EQ(progress->collectiblePartsData[0].id, "Bird_Part1");
    ASSERT_EQ(progress->minigamesData.size(), 1u);
    // Progress is stored under the block's own id, block.a, while the events name the
    // configuration, BlockA. The two must not be mixed up when looking up a completion.
    EXPECT_EQ(progress->minigamesData[0].id, "block.a");
    EXPECT_EQ(progress->minigamesData[0].completionCount, 1);
    ASSERT_TRUE(SettleOn("Test/Rewards"));
    // Saved to disk right after the finish.
    saves->LoadAll();
    // The progress data is fetched anew, because the pointer taken before LoadAll may still show
    // the values from memory and would prove nothing about the file.
    EXPECT_EQ(saves->GetProgressData()->collectiblePartsData.size(), 1u);
}

// Rules (2, 3) across block finishes: real, real, empty, real; the look-ahead agrees each time and
// the empty reward skips the rewards scene for the block's menu.
TEST_F(MinigameFlowTest, RewardsFollowTheReceivingRulesAcrossGroupBoundaries) {
    std::vector<std::string> granted;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The prediction has to be asked for before the block is played: finishing it grants the
        // part and moves the sequence on.
        auto predicted = collections->GetNextCollectiblePart(false);
        Play("Single");
        TapDone();
        auto last = collections->LastCollectiblePartConfig;
        ASSERT_TRUE(last);
        EXPECT_EQ(last, predicted);
        granted.push_back(last->name());
        // In round 2 the granted part is EmptyPart, so the flow must go to the section. The other
        // three rounds lead to the rewards scene.
        ASSERT_TRUE(SettleOn(last->IsEmpty() ? "Test/Section" : "Test/Rewards"));
    }
    EXPECT_EQ(granted, (std::vector<std::string>{"Bird_Part1", "Bird_Part2", "EmptyPart", "Bird_Part3"}));
    // The empty reward counts as a completion too: four rounds give one entry with a count of 4,
    // not 3.
    EXPECT_EQ(saves->GetProgressData()->minigamesData[0].completionCount, 4);
}

TEST_F(MinigameFlowTest, NextRewardsAssetsArePreloadedAndReleasedOnLeaving) {
    Play("Single");
    auto* manager = app.FindObjectOfType<Pigmo::Minigames::MinigameManager>();
    std::vector<std::string> loaded;
    // Taken while the block is still being played, so the list shows what was loaded ahead of the
    // finish. The addresses are copied out as strings because the manager does not outlast its
    // scene.
    for (auto& r : manager->loadedAssets()) loaded.push_back(r.address());
    EXPECT_EQ(loaded,
              (std::vector<std::string>{"collectibles/Media#BirdSkeleton", "collectibles/Media#BirdBack"}));
    TapDone();
    ASSERT_TRUE(SettleOn("Test/Rewards"));
    // Both kinds of asset have to be let go by the time the next scene has settled: those loaded
    // ahead for the reward and the level that was played.
    EXPECT_TRUE(log.Contains("[AssetsController] Asset BirdSkeleton released."));
    EXPECT_TRUE(log.Contains("[AssetsController] Asset Level1 released."));
}

TEST_F(MinigameFlowTest, RandomSlotAndRandomLevelReportTheDrawnOnes) {
    // A fixed seed makes the draw repeatable. The expectations still accept either minigame and
    // build the event text from the drawn name, so they do not depend on the generator's sequence.
    Engine::Random::InitState(7);
    Play("Random");
    auto drawn = minigames->GetLaunchedMinigame()->ToString();
    EXPECT_TRUE(drawn == "Paint" || drawn == "Stickers") << drawn;
    auto* scenario = Scenario();
    // The name is kept before the finish, because the scenario goes away with its scene and the
    // release message is checked after that.
    auto played = scenario->playedLevel;
    EXPECT_EQ(scenario->GetCurrentLevelConfig()->name(), played) << "the same level for the whole run";
    TapDone();
    EXPECT_EQ(Events(events), "MinigamesBlockStarted Id=Random|MinigameStarted Id=" + drawn +
                                  "|MinigameFinished Id=" + drawn + "|MinigamesBlockFinished Id=Random");
    ASSERT_TRUE(SettleOn("Test/Rewards"));
    EXPECT_TRUE(log.Contains("[AssetsController] Asset " + played + " released."));
}

// Blocks that do not reward follow their after-completion rule at once.
TEST_F(MinigameFlowTest, AfterCompletionRules) {
    struct Case {
        const char* block;
        const char* endsOn;
        const char* launched;  // the block launched afterwards, if any
    } cases[] = {
        {"NoReward", "Test/Minigame", "minigames/Blocks#Single"},
        {"NoRewardNoNext", "Test/Section", ""},
        {"Restarting", "Test/Minigame", "minigames/Blocks#Restarting"},
        {"Odd", "Test/Minigame", "minigames/Blocks#Odd"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.block);
        Play(c.block);
        // Drops the start events of this case, so what is searched below comes from the finish.
        events.Clear();
        TapDone();
        // Searches for the finish instead of comparing the whole text, since some of these rules
        // launch a block again at once and more events may follow.
        EXPECT_NE(events.Joined("|").find(std::string("MinigamesBlockFinished Id=") + c.block),
                  std::string::npos);
        ASSERT_TRUE(SettleOn(c.endsOn));
        if (*c.launched) {
            EXPECT_EQ(minigames->minigamesBlockConfigReference, AssetRef(c.launched));
        }
        EXPECT_TRUE(saves->GetProgressData()->collectiblePartsData.empty()) << "no reward";
        // Puts the next case on a different scene. Otherwise a case that ends on Test/Minigame
        // could be satisfied by the scene left from the one before.
        app.LoadScene("Test/Menu");
        Frames(1);
    }
}

TEST_F(MinigameFlowTest, SceneOpenedWithoutABlockLaunchesItsDebuggingBlock) {
    // Loads the scene directly, without going through LaunchMinigame, so no block has been chosen
    // when it starts. The scene then has to bring its own, which is Single here.
    loading->LoadScene(AssetRef("Test/Minigame"));
    ASSERT_TRUE(SettleOn("Test/Minigame"));
    EXPECT_EQ(minigames->minigamesBlockConfigReference, AssetRef("minigames/Blocks#Single"));
    EXPECT_EQ(Scenario()->playedLevel, "Level1");
}

// Bad configurations end on the menu with an error, never a crash or an endless loading screen.
TEST_F(MinigameFlowTest, BadBlocksBringTheChildBackToTheMenu) {
    struct Case {
        const char* block;
        const char* error;
    } cases[] = {
        {"minigames/Blocks#Empty", "has no minigames"},
        {"minigames/Blocks#EmptyRandom", "has no scene"},
        {"minigames/Blocks#NoSceneBlock", "has no scene"},
        {"minigames/NoSuchFile", "did not load"},
        {"", "no block is referenced"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.block);
        // Starts from a scene other than the menu, so settling on Test/Menu proves that the failed
        // launch moved the app there.
        app.LoadScene("Test/Section");
        Frames(1);
        // Two cases expect the same message, "has no scene", so a line left over from the earlier
        // one would let the later one pass.
        log.Clear();
        minigames->LaunchMinigame(AssetRef(c.block));
        ASSERT_TRUE(SettleOn("Test/Menu"));
        EXPECT_TRUE(log.Contains(c.error));
        // Reaching the menu is not enough: a loading screen still on top would leave it unusable.
        EXPECT_FALSE(loading->loadingScreens()[0]->IsShowed());
    }
}

TEST_F(MinigameFlowTest, RandomLevelWithNoLevelsStartsWithNone) {
    Play("NoLevelBlock");
    // An empty level list is no error: the scenario still starts, and its played level reads
    // "none".
    EXPECT_EQ(Scenario()->playedLevel, "none");
}

TEST_F(MinigameFlowTest, SecondLaunchWhileTheFirstLoadsIsIgnored) {
    minigames->LaunchMinigame(AssetRef("minigames/Blocks#BlockA"));
    // No frame runs between the two calls, so the second arrives while the first block is still
    // loading. It must be logged and dropped without touching the stored reference, which is
    // checked once the scene is up.
    minigames->LaunchMinigame(AssetRef("minigames/Blocks#Single"));
    EXPECT_TRUE(log.Contains("is still loading"));
    ASSERT_TRUE(SettleOn("Test/Minigame"));
    EXPECT_EQ(minigames->minigamesBlockConfigReference, AssetRef("minigames/Blocks#BlockA"));
}

TEST_F(MinigameFlowTest, CustomDataJsonKeepsOneEntryPerIdAndSurvivesBadText) {
    minigames->SetCustomDataJson("paint", Brush{3, "red"});
    // The same id a second time has to replace the entry. Appending would leave two, and a read
    // could then return the red brush.
    minigames->SetCustomDataJson("paint", Brush{5, "blue"});
    auto& custom = saves->GetProgressData()->customMinigamesData;
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].parameters, R"({"size":5,"color":"blue"})");
    EXPECT_EQ(minigames->GetCustomDataJson<Brush>("paint")->color, "blue");
    EXPECT_FALSE(minigames->GetCustomDataJson<Brush>("missing"));
    // SaveCustomData takes the text as it is, so broken JSON gets into the progress data. It is
    // the typed read that fails, giving an empty result and a log line instead of an exception.
    minigames->SaveCustomData({"broken", "{size"});
    EXPECT_FALSE(minigames->GetCustomDataJson<Brush>("broken"));
    EXPECT_TRUE(log.Contains("GetCustomDataJson failed \""));
}

}  // namespace
