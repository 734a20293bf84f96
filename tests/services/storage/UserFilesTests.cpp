/*
 * Covers the registry of user models: packing their stored files into one encrypted dump,
 * restoring from it, clearing by category and moving between storages. A model writes its record
 * to the default storage on Save and reads it back on Load; the registry dumps the stored files,
 * so a change in memory has to be saved before it shows up in a dump. The older implementation in
 * the Tavo::Users namespaces is tested beside it with its own keys, static state and analytics,
 * and both share the dump container format.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "services/storage/MigrationStorageFileComparer.h"
#include "services/storage/UserFilesConfig.h"
#include "services/storage/UserFilesMigrationController.h"
#include "services/storage/legacy/CryptHelper.h"
#include "services/storage/legacy/TavoStorageAnalytics.h"
#include "services/storage/legacy/UserFilesConfig.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Storage;
using StorageTests::Progress;
using StorageTests::SettingsData;
using StorageTests::StorageTest;

namespace {

struct MainData {
    int launches = 0;
    std::string name;
    TAVO_RECORD(MainData, launches, name)
    int CompareTo(const MainData& o) const {
        // Only launches decides which record is newer; name takes no part in the comparison.
        return launches == o.launches ? 0 : launches > o.launches ? 1 : -1;
    }
};
struct OldSave {
    int stars = 0;
    TAVO_RECORD(OldSave, stars)
};
struct ProgressData {
    std::vector<std::string> parts;
    TAVO_RECORD(ProgressData, parts)
};

// The dump of three registered entries, none of them stored yet, under the fixed keys.
const char* kEmptyDump =
    "AnBduEpZkXMfMGMaOUg8MbLrsw7o2wGXbLKAu8RaW7bXfs/"
    "rbKGVMsNGjSctYTs4GV6yYaRd7xauaKrqQ1mCbjkNN2LsYUMDIZw45vthUiuhCYz8RVkR"
    "c5jxNNryeI1m7uGC5UxDPOK0AD3u70RXiNxnvz2K/xgEn/7lPL5shuemP6nmfYJvtLvVnGe/oxuO50CHUBT526gV3ecVZ3PHVA==";

class UserFilesTest : public StorageTest {
protected:
    // The map ties each entry name to a category, which is what the clear calls go by.
    UserFilesTest()
        : main(std::make_shared<TavoUserModel<MainData>>()),
          settings(std::make_shared<TavoUserModel<SettingsData>>()),
          progress(std::make_shared<TavoUserModel<ProgressData>>()),
          registry({main, settings, progress}, {{"MainData", TavoUserModelType::Default},
                                                {"SettingsData", TavoUserModelType::Settings},
                                                {"ProgressData", TavoUserModelType::Reward}}) {
        // The clock is process-wide. Fixing it makes dump names predictable, and the destructor
        // takes the fixed clock out again.
        Engine::Platform::SetClockForTests([] { return Engine::LocalDateTime{2024, 3, 7, 14, 5, 9, 0}; });
    }
    ~UserFilesTest() override { Engine::Platform::SetClockForTests({}); }

    void SaveAll() {
        main->userData()->launches = 3;
        main->userData()->name = "Аня";
        settings->userData()->age = "4";
        progress->userData()->parts = {"fox:1", "fox:2"};
        for (auto* m : std::initializer_list<TavoUserModelBase*>{main.get(), settings.get(), progress.get()})
            m->Save();
    }
    std::string Stored(const std::string& name) {
        auto p = DataFile(name);
        // A dash marks a missing file, so it can't be mistaken for an empty one.
        return std::filesystem::exists(p) ? Engine::Files::ReadAllText(p) : "-";
    }

    std::shared_ptr<TavoUserModel<MainData>> main;
    std::shared_ptr<TavoUserModel<SettingsData>> settings;
    std::shared_ptr<TavoUserModel<ProgressData>> progress;
    // Members are initialised in declaration order, so the three models exist before registry
    // takes them. Declared above them, registry would be built from pointers that aren't
    // constructed yet.
    UserFilesConfig registry;
};

TEST_F(UserFilesTest, DumpNameFollowsTheLocalClock) {
    EXPECT_EQ(registry.CreateDumpFileName(), "2024.03.07.14-05-09.dump");
    // Fields keep their leading zeros, and the 999 in the last place doesn't show, so two dumps
    // within one second get the same name.
    Engine::Platform::SetClockForTests([] { return Engine::LocalDateTime{2031, 12, 31, 0, 0, 0, 999}; });
    EXPECT_EQ(registry.CreateDumpFileName(), "2031.12.31.00-00-00.dump");
}

TEST_F(UserFilesTest, DumpBeforeAnySaveIsTheKnownAnswer) {
    auto dump = registry.CreateDump();
    ASSERT_EQ(dump.files.size(), 3u);
    // Files that don't exist are listed with an empty value instead of being left out.
    for (auto& f : dump.files) EXPECT_EQ(f.value, "");
    EXPECT_EQ(registry.GetDataAsEncryptedJson(), kEmptyDump);
    auto attachment = registry.CreateDumpAttachment();
    EXPECT_EQ(attachment.dumpName, "2024.03.07.14-05-09.dump");
    EXPECT_EQ(std::string(attachment.dumpFile.begin(), attachment.dumpFile.end()), kEmptyDump);
    EXPECT_EQ(ToJsonText(DumpModel::FromEncryptedString(kEmptyDump)), ToJsonText(dump));
}

TEST_F(UserFilesTest, DumpThenRestoreReproducesEveryFile) {
    SaveAll();
    std::map<std::string, std::string> before;
    // What is kept is the encrypted text as stored, so the later comparison covers the exact
    // bytes.
    for (auto n : {"MainData", "SettingsData", "ProgressData"}) before[n] = Stored(n);
    auto container = registry.GetDataAsEncryptedJson();

    // One file is changed and one removed, so the restore has to overwrite as well as create.
    main->userData()->launches = 99;
    main->Save();
    Engine::Files::Delete(DataFile("ProgressData"));
    registry.SetDataByEncryptedJson(container);
    for (auto& [n, text] : before) EXPECT_EQ(Stored(n), text) << n;

    // So far only files were compared. LoadFiles brings their content into the models, where
    // launches was last set to 99.
    registry.LoadFiles();
    EXPECT_EQ(main->userData()->launches, 3);
    EXPECT_EQ(progress->userData()->parts.size(), 2u);
    auto dump = DumpModel::FromEncryptedString(container);
    EXPECT_EQ(main->DecodeFromDump(dump)->name, "Аня");
    EXPECT_EQ(dump["Nothing"], nullptr);
    TavoUserModel<MainData> other(MainData{}, "Elsewhere");
    EXPECT_FALSE(other.DecodeFromDump(dump).has_value());
    EXPECT_TRUE(log.AllLines().empty());
}

TEST_F(UserFilesTest, RestoreSkipsUnregisteredUndecryptableAndBadKeyEntries) {
    SaveAll();
    const auto mainBefore = Stored("MainData"), settingsBefore = Stored("SettingsData");

    DumpModel dump;
    dump.key = CryptHelper::key();
    // A refused entry costs a warning and doesn't stop those after it, so ProgressData at the end
    // still arrives.
    dump.files = {
        {"../escape", CryptHelper::Encrypt("{}")},
        {"Unregistered", CryptHelper::Encrypt("{}")},
        {"MainData", "bm90IHVzIQ=="},  // decodes, but is not a DES text under the key
        {"SettingsData", ""},          // was absent when dumped: restored as an empty file
        {"ProgressData", CryptHelper::Encrypt(R"({"parts":["new"]})")},
    };
    registry.SetDataByEncryptedJson(dump.ToEncryptedString());
    EXPECT_EQ(Stored("MainData"), mainBefore);
    // An empty value needs no decryption; it is written as it stands and gives no warning.
    EXPECT_EQ(Stored("SettingsData"), "");
    EXPECT_EQ(CryptHelper::Decrypt(Stored("ProgressData")), R"({"parts":["new"]})");
    EXPECT_FALSE(std::filesystem::exists(DataFile("Unregistered")));
    EXPECT_FALSE(std::filesystem::exists(dataDir.path().parent_path() / "escape"));
    auto warnings = log.Lines(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("restore skipped ../escape"), std::string::npos);
    EXPECT_NE(warnings[1].find("restore skipped Unregistered"), std::string::npos);
    EXPECT_NE(warnings[2].find("restore skipped MainData"), std::string::npos);

    // A dump whose key is not 8 ASCII characters restores nothing that needs the key.
    settings->Save();
    const auto settingsNow = Stored("SettingsData");
    // The entry itself is encrypted with the real key, so the stated key is the only reason to
    // skip it. The first two keys are 5 and 9 characters long; the last is 8 bytes but only 7
    // characters.
    for (std::string badKey : {"short", "kb3uohe9x", "kb3uoh\xD0\xB9"}) {
        SCOPED_TRACE(badKey);
        log.Clear();
        DumpModel bad;
        bad.key = badKey;
        bad.files = {{"SettingsData", CryptHelper::Encrypt(R"({"age":"9"})")}};
        registry.SetDataByEncryptedJson(bad.ToEncryptedString());
        EXPECT_EQ(Stored("SettingsData"), settingsNow);
        EXPECT_EQ(log.Lines(Engine::LogLevel::Warning).size(), 1u);
    }

    // A container that does not decrypt: one log line, nothing written.
    log.Clear();
    // A valid text, but made with the runtime key, while containers are read with the dump key.
    registry.SetDataByEncryptedJson(CryptHelper::Encrypt("{}"));
    EXPECT_EQ(log.AllLines().size(), 1u);
    EXPECT_EQ(Stored("SettingsData"), settingsNow);
}

TEST_F(UserFilesTest, ClearingByCategory) {
    struct Row {
        const char* name;
        std::function<void(UserFilesConfig&)> clear;
        const char* left;
    };
    const Row rows[] = {
        {"ClearProgress", [](UserFilesConfig& r) { r.ClearProgress(); }, "SettingsData"},
        {"LeaveRewards", [](UserFilesConfig& r) { r.LeaveRewards(); }, "SettingsData,ProgressData"},
        {"ClearFiles(Settings)", [](UserFilesConfig& r) { r.ClearFiles(TavoUserModelType::Settings); },
         "MainData,ProgressData"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        SaveAll();
        r.clear(registry);
        std::string left;
        for (auto n : {"MainData", "SettingsData", "ProgressData"})
            if (std::filesystem::exists(DataFile(n))) left += (left.empty() ? "" : ",") + std::string(n);
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(main->userData()->launches, 3);  // memory keeps the records
    }

    using Tavo::Users::UserSaves::UserFilesConfig;
    UserFilesConfig legacy({}, {"A", "S", "R", "B"}, {"S"}, {"R"});
    std::vector<std::string> cleared;
    // This overload hands each name to be cleared to the callback. A and B are in neither special
    // list, so both calls clear them; S is spared by both, and R only by LeaveRewards.
    legacy.ClearProgress(legacy.files(), [&](const std::string& n) { cleared.push_back(n); });
    EXPECT_EQ(cleared, (std::vector<std::string>{"A", "R", "B"}));
    cleared.clear();
    legacy.LeaveRewards(legacy.files(), [&](const std::string& n) { cleared.push_back(n); });
    EXPECT_EQ(cleared, (std::vector<std::string>{"A", "B"}));
    // Each file holds its own name, so the joined result -SR- shows at once that A and B are gone.
    for (auto n : {"A", "S", "R", "B"}) Engine::Files::WriteAllText(DataFile(n), n);
    legacy.LeaveRewards();
    EXPECT_EQ(Stored("A") + Stored("S") + Stored("R") + Stored("B"), "-SR-");
}

struct RecordingReporter : Tavo::Users::Storage::Old::IAnalyticsReporter {
    std::vector<std::string> events;
    void ReportEvent(const std::string& name,
                     const Tavo::Users::Storage::Old::AnalyticsParams& params) override {
        std::string e = name;
        // Flattens an event to one line of name and key=value pairs, in the order in which params
        // yields them.
        for (auto& [k, v] : params) e += " " + k + "=" + v;
        events.push_back(e);
    }
};

class LegacyTest : public UserFilesTest {
protected:
    // reporter is made by its member initialiser before this body runs, so it is ready to be
    // passed on. The destructor takes it out again, because it was handed to a static setter and
    // would otherwise stay in place for later tests.
    LegacyTest() {
        Tavo::Users::Storage::Old::TavoStorage::ResetForTests();
        Tavo::Users::Storage::Old::TavoStorageAnalytics::SetReporter(reporter);
    }
    ~LegacyTest() override {
        Tavo::Users::Storage::Old::TavoStorageAnalytics::SetReporter(nullptr);
        Tavo::Users::Storage::Old::TavoStorage::ResetForTests();
    }
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
};

TEST_F(LegacyTest, MigrationReportsStartFinishAndException) {
    using Tavo::Users::UserSaves::UserFilesConfig;
    UserFilesConfig legacy({}, {"A", "B"}, {}, {});
    auto prefs = TavoStorage::CreatePrefStorage();
    prefs->Write("A", "a");
    prefs->Write("B", "b");
    legacy.Migrate(StorageType::Preferences, StorageType::AndroidFiles);
    EXPECT_EQ(reporter->events,
              (std::vector<std::string>{
                  "start_migration migration_source=Preferences migration_target=AndroidFiles",
                  "finish_migration migration_source=Preferences migration_target=AndroidFiles"}));
    EXPECT_EQ(log.Lines(Engine::LogLevel::Info),
              (std::vector<std::string>{"Check migration Preferences->AndroidFiles",
                                        "Prepare migration Preferences->AndroidFiles"}));
    EXPECT_EQ(Stored("A") + Stored("B"), "ab");

    // Nothing left to move: no events. Equal types: only the first log line.
    reporter->events.clear();
    log.Clear();
    legacy.Migrate(StorageType::Preferences, StorageType::AndroidFiles);
    legacy.Migrate(StorageType::AndroidFiles, StorageType::AndroidFiles);
    EXPECT_TRUE(reporter->events.empty());
    EXPECT_EQ(log.Lines(Engine::LogLevel::Info).back(), "Check migration AndroidFiles->AndroidFiles");

    // A failing move.
    prefs->Write("B", "b2");
    Engine::Files::Delete(DataFile("B"));
    // The exception comes before the rename, so the move is incomplete and B must remain in the
    // source.
    Engine::Files::SetBeforeRenameHookForTests([](const std::filesystem::path& tmp) {
        if (tmp.filename().string().rfind("B.tmp", 0) == 0) throw Engine::FileError("disk full");
    });
    legacy.Migrate(StorageType::Preferences, StorageType::PersistentDataPath);
    Engine::Files::SetBeforeRenameHookForTests({});
    ASSERT_EQ(reporter->events.size(), 2u);
    EXPECT_EQ(
        reporter->events[1].rfind(
            "migration_exception migration_source=Preferences migration_target=PersistentDataPath exception=",
            0),
        0u);
    EXPECT_NE(reporter->events[1].find("disk full"), std::string::npos);
    EXPECT_EQ(prefs->Read("B"), "b2");

    // A None target migrates nothing and reports nothing.
    reporter->events.clear();
    // B is still in preferences, so the silence comes from the None target and not from an empty
    // source.
    legacy.Migrate(StorageType::Preferences, StorageType::None);
    EXPECT_TRUE(reporter->events.empty());
    EXPECT_EQ(prefs->Read("B"), "b2");
}

TEST_F(LegacyTest, LegacyFilesAndLiveFilesAreEachOthersStrangers) {
    Engine::Files::WriteAllText(DataFile("OldSave"), Tavo::Users::CryptHelper::Encrypt(R"({"stars":7})"));
    Tavo::Users::TavoUserModel<OldSave> old;
    old.Load();
    EXPECT_EQ(old.data()->stars, 7);
    old.data()->stars = 8;
    old.Save();
    EXPECT_EQ(Tavo::Users::TavoUserIOHelper::LoadDecryptedText("OldSave"), R"({"stars":8})");
    EXPECT_TRUE(log.AllLines().empty());

    // A live runtime-key file: one log line, the record unchanged.
    Engine::Files::WriteAllText(DataFile("OldSave"), CryptHelper::Encrypt(R"({"stars":1})"));
    old.Load();
    EXPECT_EQ(old.data()->stars, 8);
    EXPECT_EQ(log.AllLines().size(), 1u);
    // With an explicit key the older helper throws on bad Base64, unlike the live Decrypt, which
    // returns an empty text.
    EXPECT_THROW(Tavo::Users::CryptHelper::Decrypt("%%%%", Tavo::Users::CryptHelper::defaultBytesKey()),
                 Base64Error);

    // Its dump carries the legacy key and the same container format.
    Tavo::Users::UserSaves::UserFilesConfig legacy({}, {"OldSave"}, {}, {});
    auto dump = DumpModel::FromEncryptedString(legacy.GetDataAsEncryptedJson());
    EXPECT_EQ(dump.key, Tavo::Users::CryptHelper::key());
    // The dump copies the stored text without opening it: the live-key text goes in unchanged
    // although the older key can't read it.
    EXPECT_EQ(dump.files.at(0).value, CryptHelper::Encrypt(R"({"stars":1})"));
    EXPECT_THROW(Tavo::Users::UserSaves::UserFilesConfig::DumpFromContainer("%%%%"), Base64Error);
}

TEST_F(UserFilesTest, MigrationControllerMovesThenSwitchesTheDefault) {
    SaveAll();
    auto* go = Engine::GameObject::Create("migration");
    auto* c = go->AddComponent<UserFilesMigrationController>();
    c->_userFilesConfig = std::make_shared<UserFilesConfig>(registry);
    // A None source has nothing to offer, but the default storage is switched all the same. The
    // files written by SaveAll are not moved, so preferences have no MainData.
    c->_sourceStorageTypes = {StorageType::None};
    c->_targetStorageType = StorageType::Preferences;
    c->Migrate();
    EXPECT_NE(dynamic_cast<PrefsStorage*>(TavoStorage::defaultStorage().get()), nullptr);
    EXPECT_FALSE(Engine::Preferences::HasKey("MainData"));

    auto files = TavoStorage::CreateStorageFactory(StorageType::AndroidFiles);
    TavoStorage::OverrideStorage(*files);
    c->_sourceStorageTypes = {StorageType::None, StorageType::AndroidFiles};
    c->Migrate();
    EXPECT_TRUE(Engine::Preferences::HasKey("MainData"));
    EXPECT_FALSE(std::filesystem::exists(DataFile("MainData")));
    // Zeroing the record first means the 3 can only come from storage, which is now preferences.
    main->userData()->launches = 0;
    main->Load();
    EXPECT_EQ(main->userData()->launches, 3);
}

TEST_F(UserFilesTest, ComparerTable) {
    MigrationStorageFileComparer<MainData> comparer;
    auto text = [](int launches) { return CryptHelper::Encrypt(ToJsonText(MainData{launches, ""})); };
    struct Row {
        std::string source, target;
        MigrationCompareResult result;
    };
    // An empty text stands for a side with no record, and the side that has one is newer. Between
    // two records CompareTo decides: 1 against 2 launches makes the target newer.
    for (auto& r : {Row{"", "", MigrationCompareResult::NoChanges},
                    Row{"", text(1), MigrationCompareResult::TargetNewer},
                    Row{text(1), "", MigrationCompareResult::SourceNewer},
                    Row{text(2), text(2), MigrationCompareResult::NoChanges},
                    Row{text(1), text(2), MigrationCompareResult::TargetNewer},
                    Row{text(2), text(1), MigrationCompareResult::SourceNewer}}) {
        EXPECT_EQ(comparer.Compare(r.source, r.target), r.result);
    }
    // The comparer has to accept files encrypted under the device's legacy key too, though Decode
    // is given no key.
    auto legacy = CryptHelper::Encrypt(ToJsonText(MainData{5, ""}), CryptHelper::legacyBytesKey());
    EXPECT_EQ(comparer.Decode(legacy).launches, 5);
}

}  // namespace
