/*
 * Exercises the storage layer through the IStorage interface and the static entry points of
 * TavoStorage. The same reads, writes and deletes run against file, preference and dummy backends;
 * then the tests turn to how a backend is chosen, how the default one is replaced, and how named
 * entries move between backends. The fixture resets the default storage around each test, while
 * the analytics object and the rename hook are replaced inside single tests, which put them back
 * themselves.
 */
#include <memory>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "services/storage/PrefsStorageConfigurator.h"
#include "services/storage/TavoStorage.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Storage;
using StorageTests::StorageTest;

namespace {

struct BackendCase {
    const char* name;
    std::function<std::shared_ptr<IStorage>()> make;
    bool keeps;  // holds what is written
};

std::vector<BackendCase> Backends() {
    return {
        {"files", [] { return TavoStorage::CreateStorage(StorageType::PersistentDataPath); }, true},
        {"prefs", [] { return TavoStorage::CreateStorage(StorageType::Preferences); }, true},
        {"dummy", [] { return TavoStorage::CreateStorage(StorageType::None); }, false},
    };
}

TEST_F(StorageTest, EveryBackendAnswersNeverWrittenEmptyAndDeletedNames) {
    for (auto& c : Backends()) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        // Asked before any write. A missing name reads as an empty text and deleting it is no
        // error, so callers need no Exists check first.
        EXPECT_FALSE(s->Exists("Never"));
        EXPECT_EQ(s->Read("Never"), "");
        EXPECT_NO_THROW(s->Delete("Never"));

        // An empty text still counts as stored: Read gives the same answer as for a missing name,
        // and only Exists tells the two apart.
        s->Write("Empty", "");
        EXPECT_EQ(s->Exists("Empty"), c.keeps);
        EXPECT_EQ(s->Read("Empty"), "");

        s->Write("Text", "first");
        s->Write("Text", "Привет");
        EXPECT_EQ(s->Read("Text"), c.keeps ? "Привет" : "");
        s->Delete("Text");
        EXPECT_FALSE(s->Exists("Text"));
        EXPECT_EQ(s->Read("Text"), "");
    }
}

TEST_F(StorageTest, FileStorageKeepsPlainFilesAndPrefsSaveAtOnce) {
    auto files = TavoStorage::CreateStorage(StorageType::AndroidFiles);
    files->Write("MainData", "abc");
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("MainData")), "abc");
    Engine::Files::WriteAllText(DataFile("Bom"), "\xEF\xBB\xBFtext");
    EXPECT_EQ(files->Read("Bom"), "text");

    // No explicit save is called between the write and the reload, so the write itself must have
    // reached the disk.
    TavoStorage::CreatePrefStorage()->Write("SettingsData", "xyz");
    Engine::Preferences::Reload();  // what is on disk, not the in-memory copy
    EXPECT_EQ(Engine::Preferences::GetString("SettingsData"), "xyz");
}

TEST_F(StorageTest, PathLikeNamesAreRefused) {
    auto s = TavoStorage::CreateStorage(StorageType::PersistentDataPath);
    // Separators of both kinds are refused, and so are the two dot names and an empty name. Each
    // of the four calls checks the name, so even Exists throws instead of answering false.
    for (std::string name : {"/tmp/evil", "../evil", "sub/evil", "sub\\evil", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(s->Write(name, "x"), std::invalid_argument);
        EXPECT_THROW(s->Read(name), std::invalid_argument);
        EXPECT_THROW(s->Exists(name), std::invalid_argument);
        EXPECT_THROW(s->Delete(name), std::invalid_argument);
    }
    // A sibling of the data folder is where ../evil would land, so this shows that the refused
    // write left nothing behind.
    EXPECT_FALSE(std::filesystem::exists(dataDir.path().parent_path() / "evil"));
    EXPECT_NO_THROW(s->Write("a..b", "plain"));  // dots inside a name are fine
}

TEST_F(StorageTest, DefaultStorageIsTheInternalFilesFolderUntilOverridden) {
    TavoStorage::defaultStorage()->Write("MainData", "files");
    EXPECT_TRUE(std::filesystem::exists(DataFile("MainData")));

    StorageFactory<PrefsStorage> prefs;
    TavoStorage::OverrideStorage(prefs);
    EXPECT_NE(dynamic_cast<PrefsStorage*>(TavoStorage::defaultStorage().get()), nullptr);
    // An override changes where later calls go and moves no data: the entry written to files a
    // moment ago reads as empty here.
    EXPECT_EQ(TavoStorage::defaultStorage()->Read("MainData"), "");
    TavoStorage::defaultStorage()->Write("MainData", "prefs");
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("MainData")), "files");

    auto back = TavoStorage::CreateStorageFactory(StorageType::AndroidFiles);
    TavoStorage::OverrideStorage(*back);
    EXPECT_EQ(TavoStorage::defaultStorage()->Read("MainData"), "files");
}

TEST_F(StorageTest, PrefsStorageConfiguratorOverridesWhenCreated) {
    auto* go = Engine::GameObject::Create("configurator");
    go->AddComponent<PrefsStorageConfigurator>();
    Frames(1);
    EXPECT_NE(dynamic_cast<PrefsStorage*>(TavoStorage::defaultStorage().get()), nullptr);
}

TEST_F(StorageTest, FactoriesByTypeAndTheirRangeErrors) {
    struct Row {
        StorageType type;
        bool prefs, dummy;
    };
    for (Row r :
         {Row{StorageType::None, false, true}, Row{StorageType::Preferences, true, false},
          Row{StorageType::PersistentDataPath, false, false}, Row{StorageType::AndroidFiles, false, false},
          Row{StorageType::AndroidAppDataFolder, false, false}}) {
        SCOPED_TRACE(StorageTypeName(r.type));
        for (auto s :
             {TavoStorage::CreateStorage(r.type), TavoStorage::CreateStorageFactory(r.type)->Create()}) {
            EXPECT_EQ(dynamic_cast<PrefsStorage*>(s.get()) != nullptr, r.prefs);
            EXPECT_EQ(dynamic_cast<DummyStorage*>(s.get()) != nullptr, r.dummy);
            // The path check applies to file backends alone. The three folder types resolve to the
            // same data folder here, so x becomes that folder plus x.
            if (auto* f = dynamic_cast<FileStorage*>(s.get())) {
                EXPECT_EQ(f->BuildPath("x"), (dataDir.path() / "x").string());
            }
        }
    }
    // EXPECT_THROW would check only the exception's type. The explicit try also reads its
    // parameter name and value, and FAIL returns from the test if nothing was thrown.
    try {
        TavoStorage::CreateStorage(StorageType(5));
        FAIL();
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.paramName(), "storageType");
        EXPECT_EQ(e.value(), 5);
    }
    EXPECT_THROW(TavoStorage::CreateStorageFactory(StorageType(-1)), ArgumentOutOfRange);
    try {
        AndroidFolderSourceFactoryChooser::CreateFactory(FolderType(4));
        FAIL();
    } catch (const ArgumentOutOfRange& e) {
        EXPECT_EQ(e.paramName(), "type");
    }
    EXPECT_EQ(FolderSourceFactoryChooser::CreateFactory(FolderType::None)->Create()->GetPath(),
              dataDir.path().string());
}

TEST_F(StorageTest, AndroidOnlyFoldersFallBackWithOneLogLine) {
    auto appData = TavoStorage::CreateStorage(StorageType::AndroidAppDataFolder);
    // Write and Read both need the folder, and cacheFolder is asked twice, yet each of the two
    // folders gets one log line, not one per call. The files folder resolves without a line, so
    // the total stays at two.
    appData->Write("A", "1");
    appData->Read("A");
    EXPECT_EQ(FoldersPath::cacheFolder()->GetPath(), dataDir.path().string());
    FoldersPath::cacheFolder()->GetPath();
    EXPECT_EQ(FoldersPath::filesFolder()->GetPath(), dataDir.path().string());
    auto lines = log.Lines(Engine::LogLevel::Info);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("dataDir"), std::string::npos);
    EXPECT_NE(lines[1].find("getCacheDir"), std::string::npos);
    EXPECT_THROW(AndroidDefaultFolder("getNothing").GetPath(), std::invalid_argument);
}

struct RecordingAnalytics : IStorageAnalytics {
    std::vector<std::string> calls;
    void ReportStartMigration(const std::string& s, const std::string& t) override {
        calls.push_back("start " + s + "->" + t);
    }
    // The exception text is left out of the record, so comparisons don't depend on its wording.
    void ReportMigrationException(const std::string& s, const std::string& t, const std::string&) override {
        calls.push_back("exception " + s + "->" + t);
    }
    void ReportFinishMigration(const std::string& s, const std::string& t) override {
        calls.push_back("finish " + s + "->" + t);
    }
};

TEST_F(StorageTest, MigrationTable) {
    struct Row {
        const char* name;
        StorageType source, target;
        bool targetHoldsB;
        // what each side holds afterwards, as "A,B" with "-" for a missing name
        const char* source_after;
        const char* target_after;
        const char* reports;
    };
    const Row rows[] = {
        {"moves what the target lacks", StorageType::Preferences, StorageType::AndroidFiles, false, "-,-",
         "a,b", "start Preferences->AndroidFiles,finish Preferences->AndroidFiles"},
        {"keeps both copies of a name the target holds", StorageType::Preferences, StorageType::AndroidFiles,
         true, "-,b", "a,old", "start Preferences->AndroidFiles,finish Preferences->AndroidFiles"},
        {"same backend moves nothing", StorageType::Preferences, StorageType::Preferences, false, "a,b",
         "a,b", ""},
        {"a None target keeps every file", StorageType::Preferences, StorageType::None, false, "a,b", "-,-",
         ""},
        {"a None source has nothing to move", StorageType::None, StorageType::Preferences, false, "-,-",
         "-,-", ""},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The rows share one disk, so both stores are emptied first; otherwise the leftovers of
        // one row would decide the next.
        Engine::Preferences::DeleteAll();
        for (auto n : {"A", "B"}) Engine::Files::Delete(DataFile(n));
        auto source = TavoStorage::CreateStorage(r.source);
        auto target = TavoStorage::CreateStorage(r.target);
        // With a None source these writes vanish, which is how that row comes to have nothing to
        // move.
        source->Write("A", "a");
        source->Write("B", "b");
        if (r.targetHoldsB) target->Write("B", "old");
        auto analytics = std::make_shared<RecordingAnalytics>();
        TavoStorage::domain().SetAnalytics(analytics);
        // Missing is in neither store and must cause neither an error nor a report. In the second
        // row A is absent from the target, so it moves and leaves the source, while B exists on
        // both sides and stays: source -,b and target a,old.
        TavoStorage::Migrate(r.source, r.target, {"A", "B", "Missing"});
        // Joins the two answers in a fixed order, for instance a,old. The dash stands in where
        // Exists is false, so a missing name differs from an empty one.
        auto holds = [](IStorage& s) {
            std::string out;
            for (auto n : {"A", "B"})
                out += (out.empty() ? "" : ",") + (s.Exists(n) ? s.Read(n) : std::string("-"));
            return out;
        };
        EXPECT_EQ(holds(*source), r.source_after);
        EXPECT_EQ(holds(*target), r.target_after);
        std::string calls;
        for (auto& c : analytics->calls) calls += (calls.empty() ? "" : ",") + c;
        EXPECT_EQ(calls, r.reports);
    }
    // The domain outlives the test, so a plain analytics object replaces the recorder.
    TavoStorage::domain().SetAnalytics(std::make_shared<TavoStorageAnalytics>());
}

TEST_F(StorageTest, MigrationStopsAtTheFirstFailingFile) {
    auto prefs = TavoStorage::CreatePrefStorage();
    prefs->Write("A", "a");
    prefs->Write("B", "b");
    auto analytics = std::make_shared<RecordingAnalytics>();
    TavoStorage::domain().SetAnalytics(analytics);
    // The hook sees the temporary path just before it is renamed to the final one. Throwing for
    // names that begin with B.tmp lets A through and makes B fail before its target file appears.
    Engine::Files::SetBeforeRenameHookForTests([&](const std::filesystem::path& tmp) {
        if (tmp.filename().string().rfind("B.tmp", 0) == 0) throw Engine::FileError("disk full");
    });
    // Migrate swallows the error and tells of it through the analytics object.
    EXPECT_NO_THROW(
        TavoStorage::Migrate(StorageType::Preferences, StorageType::PersistentDataPath, {"A", "B"}));
    Engine::Files::SetBeforeRenameHookForTests({});
    TavoStorage::domain().SetAnalytics(std::make_shared<TavoStorageAnalytics>());
    // A was finished before the failure and is not rolled back.
    EXPECT_FALSE(prefs->Exists("A"));
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("A")), "a");
    EXPECT_EQ(prefs->Read("B"), "b");  // not lost, still in the source
    EXPECT_FALSE(std::filesystem::exists(DataFile("B")));
    ASSERT_EQ(analytics->calls.size(), 2u);
    // The first call is the start report; the exception takes the place of a finish report.
    EXPECT_EQ(analytics->calls[1], "exception Preferences->PersistentDataPath");
}

}  // namespace
