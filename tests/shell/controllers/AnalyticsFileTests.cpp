// The game's events through the real adapter chain: minigame flow → analytics controller →
// facade → the mobile statistics adapter → the SDK stand-in's events.jsonl in the data folder.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/MobileStatsSdk.h"
#include "engine/assets/AssetSystem.h"
#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "services/analytics/mobilestats/MobileStatsAdapter.h"
#include "tests/shell/MinigameTestSupport.h"

namespace {

// Adds the file-writing adapter to the facade that the base fixture has already set up, so the
// events of a played block end up on disk.
class AnalyticsFileTest : public ShellTests::MinigameFlowTest {
protected:
    AnalyticsFileTest() {
        // Must come before the template is loaded by its path below, as the loader needs the
        // types.
        Tavo::Analytics::MobileStats::RegisterAnalyticsAssetTypes();
        auto sdk = std::make_shared<Tavo::Analytics::MobileStats::MobileStatsEventAdapterConfig>();
        // The cast gives null if the asset found there is not a template.
        sdk->_template = std::dynamic_pointer_cast<Engine::TemplateAsset>(
            Engine::AssetSystem::Current().LoadByPath(Tavo::Analytics::MobileStats::sdkTemplateAddress));
        auto& facade = Tavo::Analytics::TavoAnalytics::instance();
        facade.config->_eventAdapterConfigs->push_back(sdk);
        // The push only extends the list in the config; applying it again makes the facade take up
        // the new adapter.
        facade.ApplyConfig();
    }
    std::vector<nlohmann::json> Lines() {
        // Events may still be held in memory, and without the flush the last lines could be
        // missing from the file. If there is no file at all, the loop does not run and the list is
        // empty.
        Engine::MobileStats::MobileStatsSdk::SharedInstance().Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir.path() / "analytics" / "events.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));  // throws if not JSON
        return out;
    }
};

TEST_F(AnalyticsFileTest, APlayedBlockWritesItsEventsAsJsonLinesInOrder) {
    Play("BlockA");
    // BlockA has two minigames: the first tap leads to the second one, and the next tap ends the
    // block and opens the rewards.
    TapDone();
    ASSERT_TRUE(SettleOn("Test/Minigame"));
    TapDone();
    ASSERT_TRUE(SettleOn("Test/Rewards"));
    std::vector<std::string> seen;
    for (auto& line : Lines()) {
        // Checked first, because the reads below expect both keys to be there.
        ASSERT_TRUE(line.contains("name") && line.contains("params")) << line.dump();
        seen.push_back(line["name"].get<std::string>() + " " + line["params"]["Id"].get<std::string>());
        EXPECT_EQ(line["params"].size(), 1u) << line.dump();  // names only: no id, address or free text
    }
    // The block's events enclose those of its minigames, and Paint is finished before Stickers
    // starts.
    EXPECT_EQ(seen, (std::vector<std::string>{"MinigamesBlockStarted BlockA", "MinigameStarted Paint",
                                              "MinigameFinished Paint", "MinigameStarted Stickers",
                                              "MinigameFinished Stickers", "MinigamesBlockFinished BlockA"}));
}

}  // namespace
