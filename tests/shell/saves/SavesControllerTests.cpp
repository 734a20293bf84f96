/*
 * Checks how the main, settings and progress records are loaded, saved, cleared and recovered.
 * Creating a controller loads them, so a second Create stands in for restarting the game and shows
 * what reached the disk. The helpers get at the files behind the controller's back, either
 * encrypted as the controller expects them or as raw text to imitate damage. Log lines are counted
 * because a damaged or unwritable file should be mentioned once and not flood the log.
 */
#include <filesystem>
#include <fstream>

#include "services/storage/CryptHelper.h"
#include "shell/saves/SavesController.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using namespace Pigmo::Controllers::Saves;
using Pigmo::Configs::Saves::Progress::MinigameData;
namespace fs = std::filesystem;

class SavesControllerTest : public ShellTests::ShellTest {
protected:
    // A controller on a fresh object: its creation loads all three records.
    SavesController* Create() {
        auto* go = Engine::GameObject::Create("Saves");
        return go->AddComponent<SavesController>();
    }
    // Returns the decrypted text of a record, so tests can compare the exact JSON instead of going
    // through the loader they are checking.
    std::string Plain(const std::string& file) {
        std::ifstream in(DataFile(file), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return Tavo::Storage::CryptHelper::Decrypt(text);
    }
    // Puts text on disk without encryption. The temporary stream closes with the statement, so the
    // file is complete before a controller reads it.
    void WriteRaw(const std::string& file, const std::string& text) {
        std::ofstream(DataFile(file), std::ios::binary) << text;
    }
    void WriteRecord(const std::string& file, const std::string& json) {
        WriteRaw(file, Tavo::Storage::CryptHelper::Encrypt(json));
    }
    // Counts lines, not occurrences: a line that names the file twice still counts as one.
    int CountLog(const std::string& needle) {
        int n = 0;
        for (auto& line : log.AllLines())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SavesControllerTest, FirstRunHoldsStartingValuesAndWritesAllThreeFiles) {
    auto* saves = Create();
    auto main = saves->GetMainData();
    EXPECT_FALSE(main->offerShown);
    EXPECT_FALSE(main->rateUsComplete);
    EXPECT_TRUE(main->completedTutorials.empty());
    EXPECT_TRUE(saves->GetSettingsData()->enableSounds);
    EXPECT_TRUE(saves->GetProgressData()->emptyCollectibleReceived);
    EXPECT_TRUE(saves->GetProgressData()->minigamesData.empty());
    // No save has been called, so the files come from the creation alone. The whole text is
    // compared, which pins the names, the order and the starting values: a new or moved field has
    // to be changed here as well.
    EXPECT_EQ(
        Plain("MainData"),
        R"({"firstLaunchDate":"","firstLaunchBuild":"","rateUsComplete":false,"rateUsWindowShowings":0,)"
        R"("completedTutorials":[],"offerShown":false,"languageAutoSelected":false})");
    EXPECT_EQ(Plain("SettingsData"), R"({"enableSounds":true,"age":"","useLettersPronounceSound":false})");
    EXPECT_EQ(
        Plain("ProgressData"),
        R"({"minigamesData":[],"customMinigamesData":[],"collectiblePartsData":[],"emptyCollectibleReceived":true})");
}

// Each save point writes exactly its record; a change without a save is lost at the next start.
TEST_F(SavesControllerTest, EachSaveWritesOnlyItsRecord) {
    struct Case {
        const char* name;
        std::function<void(SavesController&)> save;
        bool main, settings, progress;
    } cases[] = {
        {"main", [](SavesController& s) { s.SaveMainData(); }, true, false, false},
        {"settings", [](SavesController& s) { s.SaveSettingsData(); }, false, true, false},
        {"progress", [](SavesController& s) { s.SaveProgressData(); }, false, false, true},
        {"all", [](SavesController& s) { s.SaveAll(); }, true, true, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The storage and the files are both put back to a first run, so what one case saved
        // cannot show up in the next.
        Tavo::Storage::TavoStorage::ResetForTests();
        for (auto* f : {"MainData", "SettingsData", "ProgressData"}) fs::remove(DataFile(f));
        auto* saves = Create();
        // Changes one value in each of the three records before a single save call. Whichever
        // records that call leaves out must come back with their starting values.
        saves->GetMainData()->offerShown = true;
        saves->GetSettingsData()->enableSounds = false;
        saves->GetProgressData()->minigamesData.emplace_back("block");
        c.save(*saves);

        auto* again = Create();
        EXPECT_EQ(again->GetMainData()->offerShown, c.main);
        // Sounds start enabled and were switched off, so the expectation is turned around: a
        // settings save gives false, its absence true.
        EXPECT_EQ(again->GetSettingsData()->enableSounds, !c.settings);
        EXPECT_EQ(again->GetProgressData()->minigamesData.size(), c.progress ? 1u : 0u);
    }
}

TEST_F(SavesControllerTest, ClearAllResetsRecordsAndDeletesFilesWhileEarlierFetchesKeepTheirValues) {
    auto* saves = Create();
    // This handle is kept across the clear. ClearAll has to put a new record in place and not
    // empty the old one, or a caller still holding it would see its data vanish.
    auto before = saves->GetMainData();
    before->completedTutorials.push_back("tutorial.section.static");
    saves->SaveAll();
    saves->ClearAll();
    EXPECT_TRUE(saves->GetMainData()->completedTutorials.empty());
    EXPECT_EQ(before->completedTutorials.size(), 1u);
    EXPECT_FALSE(fs::exists(DataFile("MainData")));
    EXPECT_FALSE(fs::exists(DataFile("ProgressData")));
}

TEST_F(SavesControllerTest, NewCompletionEntryCountsOne) { EXPECT_EQ(MinigameData("b").completionCount, 1); }

// Broken files: defaults with one log line, the file kept aside before the next save.
TEST_F(SavesControllerTest, UnreadableRecordLoadsDefaultsAndIsCopiedAsideBeforeTheNextSave) {
    // A valid record with values that differ from the defaults. Cut in half below, it shows that
    // nothing of a damaged record is taken over: the flag must be false and the count 0, not 4.
    std::string good = Tavo::Storage::CryptHelper::Encrypt(R"({"offerShown":true,"rateUsWindowShowings":4})");
    struct Case {
        const char* name;
        std::string stored;
    } cases[] = {
        {"garbage", "this is not a record"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not json", Tavo::Storage::CryptHelper::Encrypt("{\"offerShown\": tr")},
        {"json array", Tavo::Storage::CryptHelper::Encrypt("[1,2,3]")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tavo::Storage::TavoStorage::ResetForTests();
        // Removes the copy left by the previous case, so the one found later was made by this
        // case's save.
        fs::remove(DataFile("MainData.unreadable"));
        WriteRaw("MainData", c.stored);
        log.Clear();
        auto* saves = Create();
        EXPECT_FALSE(saves->GetMainData()->offerShown);
        EXPECT_EQ(saves->GetMainData()->rateUsWindowShowings, 0);
        EXPECT_EQ(CountLog("MainData"), 1) << "one line names the file";
        // Not overwritten at start-up, and kept whole at the next save.
        std::ifstream in(DataFile("MainData"), std::ios::binary);
        // The damaged text must still be there after loading. If creation wrote the defaults
        // straight away, as it does on a first run, the player's file would be lost before a copy
        // was made.
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.stored);
        saves->SaveMainData();
        std::ifstream aside(DataFile("MainData.unreadable"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), c.stored);
        // After the save the main file is a readable record again, holding the defaults.
        EXPECT_NE(Plain("MainData").find("\"offerShown\":false"), std::string::npos);
    }
}

TEST_F(SavesControllerTest, WrongTypedMembersKeepTheirDefaultsAndTheRestLoads) {
    // Two members have the wrong type and one is right. Just the count of 3 is taken; the flag
    // stays false, and the list with numbers in place of strings ends up empty.
    WriteRecord("MainData", R"({"offerShown":"yes","rateUsWindowShowings":3,"completedTutorials":[1,2]})");
    WriteRecord(
        "ProgressData",
        R"({"minigamesData":[{"id":"a","completionCount":"x"},{"id":"b","completionCount":2}],"emptyCollectibleReceived":false})");
    auto* saves = Create();
    auto main = saves->GetMainData();
    EXPECT_FALSE(main->offerShown);
    EXPECT_EQ(main->rateUsWindowShowings, 3);
    EXPECT_TRUE(main->completedTutorials.empty());
    auto progress = saves->GetProgressData();
    // An entry with a bad member is kept, not dropped. Its count falls back to the starting value
    // 1, while its neighbour loads as 2.
    ASSERT_EQ(progress->minigamesData.size(), 2u);
    EXPECT_EQ(progress->minigamesData[0].completionCount, 1);
    EXPECT_EQ(progress->minigamesData[1].completionCount, 2);
    EXPECT_FALSE(progress->emptyCollectibleReceived);
}

// A save that cannot replace its file (here a folder stands in its place, which stops even a
// privileged user) logs one line and keeps the record in memory.
TEST_F(SavesControllerTest, UnwritableFileKeepsTheRecordInMemory) {
    auto* saves = Create();
    // Creation has already written this file, so it must go before a folder can take its name. The
    // child inside keeps the folder from being removed as an empty one.
    fs::remove(DataFile("MainData"));
    fs::create_directories(DataFile("MainData") / "child");
    // Drops whatever creation logged, so the single line counted below belongs to the failed save.
    log.Clear();
    saves->GetMainData()->offerShown = true;
    saves->SaveMainData();
    EXPECT_TRUE(saves->GetMainData()->offerShown);
    EXPECT_EQ(CountLog("MainData"), 1);
    saves->SaveSettingsData();  // the others still save
    EXPECT_EQ(CountLog("SettingsData"), 0);
}

TEST_F(SavesControllerTest, UserFilesRegisterTheThreeRecords) {
    auto* saves = Create();
    auto files = saves->UserFiles();
    ASSERT_EQ(files.allFiles().size(), 3u);
    // The order of registration matters to this test: settings must be second, between the other
    // two records.
    EXPECT_EQ(files.allFiles()[1].Name(), "SettingsData");
    EXPECT_EQ(files.allFiles()[1].Type(), Tavo::Storage::TavoUserModelType::Settings);
    EXPECT_EQ(files.configs().size(), 3u);
}

}  // namespace
