/*
 * Checks the order in which collectible parts are granted, the empty rewards between them, the
 * event for a collected animal, and the queries over received and attached parts. Everything rests
 * on the part records in the saved progress data, which the controller fills and the tests also
 * read or change directly. GetNextCollectiblePart tells what comes next, and
 * ReceiveNextCollectiblePart grants it and leaves the result in LastCollectiblePartConfig.
 */
#include "shell/collections/CollectionsController.h"
#include "tests/shell/MinigameTestSupport.h"

namespace {

using Pigmo::Configs::Collectibles::CollectibleConfig;
using Pigmo::Controllers::Collections::CollectibleType;

// The test collection: Bird (4 parts), Fox (6), Mole (1); rules (2, 3).
class CollectionsControllerTest : public ShellTests::MinigameFlowTest {
protected:
    std::shared_ptr<CollectibleConfig> Collectible(const std::string& name) {
        return collections->_collectiblesCollectionConfig->GetCollectibleConfig(name);
    }
    // Passing false makes the query a pure look-ahead; "none" stands for a null answer, when no
    // part is left.
    std::string NextName(bool update) {
        auto p = collections->GetNextCollectiblePart(update);
        return p ? p->name() : "none";
    }
    // Grants n rewards and checks each against the look-ahead made just before it. The look-ahead
    // runs twice, and both its answer and the saved empty-reward flag must stay the same, since a
    // query that moved the flag would shift the later rewards.
    std::vector<std::string> Receive(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            std::string predicted = NextName(false);
            bool flag = saves->GetProgressData()->emptyCollectibleReceived;
            EXPECT_EQ(NextName(false), predicted);
            EXPECT_EQ(saves->GetProgressData()->emptyCollectibleReceived, flag)
                << "the look-ahead changes nothing";
            collections->ReceiveNextCollectiblePart();
            auto last = collections->LastCollectiblePartConfig;
            std::string got = last ? (last->IsEmpty() ? "E" : last->name()) : "none";
            // The look-ahead names the empty reward "EmptyPart", while the list shortens it to
            // "E", so the two are brought together here.
            EXPECT_EQ(got == "E" ? "EmptyPart" : got, predicted);
            out.push_back(got);
        }
        return out;
    }
};

TEST_F(CollectionsControllerTest, RulesGiveAnEmptyRewardAtEachGroupEnd) {
    // Rules (2, 3) give 2 parts and an empty, then 3 and an empty, and the last rule repeats: 2+1
    // + 3+1 + 3+1 = 11 rewards. Groups run across animals, so the second holds Bird's last two
    // parts and Fox's first.
    auto got = Receive(11);
    EXPECT_EQ(got, (std::vector<std::string>{"Bird_Part1", "Bird_Part2", "E", "Bird_Part3", "Bird_Part4",
                                             "Fox_Part1", "E", "Fox_Part2", "Fox_Part3", "Fox_Part4", "E"}));
}

TEST_F(CollectionsControllerTest, BadRulesNeverHangOrCrash) {
    struct Case {
        std::vector<int32_t> rules;
        std::vector<std::string> expected;
    } cases[] = {
        {{}, {"Bird_Part1", "Bird_Part2", "Bird_Part3"}},
        {{0}, {"Bird_Part1", "E", "Bird_Part2"}},
        {{-3, 2}, {"Bird_Part1", "E", "Bird_Part2"}},
    };
    // No rules means no empty rewards at all. A rule of 0 or -3 acts as a group of one, so the
    // empty comes right after Bird_Part1.
    for (auto& c : cases) {
        SCOPED_TRACE(c.rules.size());
        // Each case must start again from Bird_Part1, and the log is emptied so that the line
        // found below belongs to this case's Initialize.
        saves->ClearAll();
        log.Clear();
        collections->_collectiblesReceivingRules = c.rules;
        collections->Initialize();
        EXPECT_TRUE(log.Contains("[CollectionsController]"));
        EXPECT_EQ(Receive(3), c.expected);
    }
}

TEST_F(CollectionsControllerTest, EventAtTheFourthPartOfACollectible) {
    // Three parts each of Fox and Bird: one short of the event for both. Arrival counts, not the
    // part's number, so Fox_Part1 can later be the fourth.
    for (auto id : {"Fox_Part2", "Fox_Part4", "Fox_Part6", "Bird_Part1", "Bird_Part2", "Bird_Part3"})
        collections->ReceiveCollectiblePart(std::string(id));
    Frames(1);
    EXPECT_EQ(events.Joined("|"), "");
    collections->ReceiveCollectiblePart(std::string("Fox_Part1"));   // Fox's fourth
    collections->ReceiveCollectiblePart(std::string("Bird_Part4"));  // Bird complete at four
    collections->ReceiveCollectiblePart(std::string("Fox_Part3"));   // Fox's fifth: no event
    collections->ReceiveCollectiblePart(std::string("Bird_Part4"));  // again: no record, no event
    Frames(1);
    EXPECT_EQ(events.Joined("|"), "CollectibleReceived Id=Fox|CollectibleReceived Id=Bird");
    EXPECT_EQ(collections->LastCollectiblePartConfig->name(), "Bird_Part4");
    // Five of Fox (2, 4, 6, 1, 3) and four of Bird; the repeated Bird_Part4 adds nothing.
    EXPECT_EQ(collections->GetReceivedCollectiblePartsNumber(), 9);
    collections->ReceiveCollectiblePart(std::string("NoSuchPart"));
    EXPECT_EQ(collections->GetReceivedCollectiblePartsNumber(), 9);
}

TEST_F(CollectionsControllerTest, QueriesAttachAndOutOfOrderParts) {
    auto bird = Collectible("Bird");
    auto fox = Collectible("Fox");
    ASSERT_TRUE(bird && fox);
    // The type follows the number of parts: 4 and 6 have their own values, and Mole with 1 falls
    // back to Default.
    EXPECT_EQ(bird->Type(), CollectibleType::FourParts);
    EXPECT_EQ(fox->Type(), CollectibleType::SixParts);
    EXPECT_EQ(Collectible("Mole")->Type(), CollectibleType::Default);

    collections->ReceiveCollectiblePart(std::string("Bird_Part1"));
    collections->ReceiveCollectiblePart(std::string("Bird_Part3"));
    // Indexes count from zero within the animal, so Part1 and Part3 give 0 and 2.
    EXPECT_EQ(collections->GetReceivedCollectiblePartIndexes(*bird), (std::vector<int>{0, 2}));
    EXPECT_EQ(NextName(false), "Bird_Part2") << "the first part in grant order still missing";

    auto part3 = bird->CollectiblePartConfigs()[2];
    collections->AttachCollectiblePart(part3);
    collections->AttachCollectiblePart(bird->CollectiblePartConfigs()[1]);  // not received: ignored
    EXPECT_TRUE(collections->IsCollectiblePartAttached(part3));
    EXPECT_EQ(collections->GetAttachedCollectibleParts(*bird).size(), 1u);
    ASSERT_EQ(collections->GetDetachedCollectibleParts(*bird).size(), 1u);
    EXPECT_EQ(collections->GetDetachedCollectibleParts(*bird)[0]->name(), "Bird_Part1");
    // The attach saved the progress record.
    saves->LoadAll();
    // Records stand in order of receipt: Bird_Part1 is record 0 and Bird_Part3, the attached one,
    // is record 1.
    EXPECT_TRUE(saves->GetProgressData()->collectiblePartsData[1].isAttached);

    EXPECT_EQ(collections->LastCollectibleConfig(), bird);
    EXPECT_EQ(collections->GetCollectibleConfig(collections->_emptyCollectibleConfig), nullptr);
}

TEST_F(CollectionsControllerTest, EverythingReceivedAnswersNone) {
    collections->DebugUnlockAllCollectibles();
    EXPECT_TRUE(collections->IsAllCollectiblePartsReceived());
    EXPECT_EQ(collections->GetReceivedCollectibles(*collections->_collectiblesCollectionConfig), 3);
    EXPECT_EQ(NextName(false), "none");
    // With nothing left to grant, the call must reset the last part to null rather than leave an
    // old one to be shown again.
    collections->ReceiveNextCollectiblePart();
    EXPECT_EQ(collections->LastCollectiblePartConfig, nullptr);
    // The debug unlock attaches the parts as well as receiving them.
    EXPECT_EQ(collections->GetAttachedCollectibleParts(*Collectible("Fox")).size(), 6u);
}

TEST_F(CollectionsControllerTest, OrphanRecordsStillCount) {
    auto progress = saves->GetProgressData();
    // 11 records match the 4 + 6 + 1 parts in number but name none of them. The all-received check
    // compares totals and says yes, while the count for a collection goes by its own parts and
    // finds 0.
    for (int i = 0; i < 11; ++i) progress->collectiblePartsData.emplace_back("Gone_" + std::to_string(i));
    EXPECT_TRUE(collections->IsAllCollectiblePartsReceived());
    EXPECT_EQ(collections->GetReceivedCollectiblePartsNumber(*collections->_collectiblesCollectionConfig), 0);
}

}  // namespace
