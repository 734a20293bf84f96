#include <gtest/gtest.h>

#include "tests/engine/assets/AssetFixture.h"

using namespace Engine;
using namespace AssetTests;

namespace {

using ConfigAssetTest = AssetTest;

TEST_F(ConfigAssetTest, MissingMembersKeepDefaultsAndEnumsKeepOutOfRangeValues) {
    auto block = LoadNow<TestBlockConfig>("assets/Config/Block");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->name(), "Block");
    EXPECT_EQ(block->address(), "assets/Config/Block");
    EXPECT_EQ(block->id, "block.one");
    EXPECT_TRUE(block->giveRewardAfterCompletion);  // missing: default kept
    EXPECT_EQ(int(block->afterCompletion), 7);      // no enum member 7, still kept
    EXPECT_EQ(block->_size.x, 3.0f);                // partial vector: y keeps its default
    EXPECT_EQ(block->_size.y, 20.5f);
    EXPECT_EQ(block->_speed, 2.5f);  // wrong type: default kept, with a warning
    ASSERT_EQ(block->_levelRows.size(), 2u);
    EXPECT_EQ(block->_levelRows[0].levels, std::vector<AssetRef>{AssetRef("assets/Config/Other")});
    EXPECT_EQ(block->_levelRows[1].levels, std::vector<AssetRef>{AssetRef("placeholder")});

    auto warnings = log.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << log.AllLines().size();
    EXPECT_NE(warnings[0].find("[Assets] assets/Config/Block: field '_speed' is a string"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // the unknown member is ignored silently
}

TEST_F(ConfigAssetTest, DirectReferencesLoadWithTheReferrerAndOnDemandOnesLater) {
    auto block = LoadNow<TestBlockConfig>("assets/Config/Block");
    ASSERT_TRUE(block);
    // Direct: loaded with the block, present in the cache and held by it.
    ASSERT_TRUE(block->infoConfig);
    EXPECT_TRUE(block->infoConfig->returnToMainMenu);
    EXPECT_EQ(assets().Find("assets/Config/Info"), block->infoConfig);
    EXPECT_EQ(assets().ReferenceCount("assets/Config/Info"), 1);
    // Sub-assets of the same document, named by their "name".
    ASSERT_EQ(block->parts.size(), 2u);
    EXPECT_EQ(block->parts[0]->name(), "Cat_Part1");
    EXPECT_EQ(block->parts[1]->_index, 1);
    EXPECT_EQ(block->parts[1]->address(), "assets/Config/Block#Cat_Part2");
    auto direct = LoadNow<TestPartConfig>("assets/Config/Block#Cat_Part1");
    EXPECT_EQ(direct, block->parts[0]);  // one instance per address

    // On demand: not loaded until asked, then no earlier than the next frame.
    EXPECT_EQ(block->nextMinigame.address(), "assets/Config/Other");
    EXPECT_FALSE(block->nextMinigame.asset());
    auto handle = assets().LoadAssetAsync<TestInfoConfig>(block->nextMinigame);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_FALSE(block->nextMinigame.asset());
    Frames(1);
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(handle.Result()->menuSceneReference, AssetRef("Scenes/Menu"));
    EXPECT_EQ(block->nextMinigame.assetAs<TestInfoConfig>(), handle.Result());
}

TEST_F(ConfigAssetTest, BrokenReferencesAreLoggedAndLeftEmpty) {
    // A missing target and a cycle: the referrer still loads, the reference stays none.
    auto missing = LoadNow<TestLinkConfig>("bad/missing-ref");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->next);
    EXPECT_TRUE(
        log.Contains("[Assets] bad/missing-ref: reference 'bad/nowhere' failed: no asset at this address"));

    auto a = LoadNow<TestLinkConfig>("bad/cycle-a");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->next);
    EXPECT_FALSE(a->next->next);
    EXPECT_TRUE(log.Contains("reference cycle through 'bad/cycle-a'"));
}

TEST_F(ConfigAssetTest, LoadByPathIsImmediateAndKeptForTheRun) {
    auto config = Resources::Load<TestInfoConfig>("assets/Tavo.Analytics/TavoAnalyticsConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->name(), "TavoAnalyticsConfig");
    assets().UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<TestInfoConfig>("assets/Tavo.Analytics/TavoAnalyticsConfig"), config);

    EXPECT_FALSE(Resources::Load<TestInfoConfig>("assets/Tavo.Analytics/Missing"));
    EXPECT_TRUE(log.Contains("[Assets] assets/Tavo.Analytics/Missing: no asset at this address"));
    EXPECT_FALSE(Resources::Load<TestBlockConfig>("assets/Tavo.Analytics/TavoAnalyticsConfig"));
    EXPECT_TRUE(log.Contains("[Assets] assets/Tavo.Analytics/TavoAnalyticsConfig: is not a"));
}

}  // namespace
