/*
 * Runs storage models against real files in the fixture's data folder. Most tests plant a file,
 * let a model load, save or reset its record, and then compare the record, the file on disk, the
 * hook counts, the log and the error reports. A load starts from the record already in the model,
 * lays the decrypted JSON over it, and leaves it as it was when the file can't be used. The log
 * and the reports belong to the fixture and add up within a test, so a test that loops has to
 * clear them in each round.
 */
#include <fstream>

#include <sys/stat.h>

#include "engine/platform/Files.h"
#include "services/storage/TavoUserModel.h"
#include "services/storage/UserInfo.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Storage;
using StorageTests::Progress;
using StorageTests::SettingsData;
using StorageTests::StorageTest;

namespace {

// Counts its hooks, as a subclass of a model would use them.
class CountingSettings : public TavoUserModel<SettingsData> {
public:
    using TavoUserModel<SettingsData>::TavoUserModel;
    // Counted per model object. A save that fails shows as beforeSave running ahead of afterSave.
    int afterLoad = 0, beforeSave = 0, afterSave = 0;

protected:
    void AfterLoad() override { ++afterLoad; }
    void BeforeSave() override { ++beforeSave; }
    void AfterSave() override { ++afterSave; }
};

// Turns enableSounds off, while a default record has it on, so that one member tells whether a
// file's data reached the model.
SettingsData Changed() {
    SettingsData s;
    s.enableSounds = false;
    s.age.assign(1, '5');
    return s;
}

// A legacy-key text whose runtime-key decryption passes the padding check but is not JSON.
std::string LegacyTextThatFoolsTheRuntimeKey(std::string* json) {
    auto legacy = CryptHelper::legacyBytesKey();
    auto runtime = CryptHelper::stdRuntimeBytesKey();
    // Whether a wrong key leaves acceptable padding depends on the ciphertext, so the search
    // varies age ("0", "1", "2", ...) until one text slips through. The bound keeps the search
    // finite.
    for (int i = 0; i < 100000; ++i) {
        *json = R"({"enableSounds":false,"age":")" + std::to_string(i) + R"("})";
        auto enc = CryptHelper::Encrypt(*json, legacy);
        try {
            // A throw means the padding check caught the wrong key, and the loop goes on. A normal
            // return means the text passed, and *json still holds the plain text that belongs to
            // enc.
            CryptHelper::DecryptUnsafe(enc, runtime, runtime);
            return enc;
        } catch (const CryptoError&) {
        }
    }
    // Empty means that no number worked; the caller asserts against it before building its table.
    return {};
}

// The rows fall into three groups. An absent or empty file keeps the defaults silently. A file
// that reads under the runtime or the legacy key is applied, also silently. Any other file keeps
// the defaults, gives one log line and one report, and is set aside by the next save. AfterLoad is
// skipped just for the two rows whose file decrypts but can't be turned into a record.
TEST_F(StorageTest, LoadTable) {
    std::string foolingJson;
    const std::string fooling = LegacyTextThatFoolsTheRuntimeKey(&foolingJson);
    ASSERT_FALSE(fooling.empty());
    struct Row {
        const char* name;
        std::optional<std::string> file;  // nullopt: absent
        // True when the file's data replaced the defaults.
        bool overwritten;
        size_t logLines;
        const char* report;
        bool keptAside;
        bool afterLoad;
    };
    const auto legacy = CryptHelper::legacyBytesKey();
    const Row rows[] = {
        {"absent", std::nullopt, false, 0, "", false, true},
        {"empty", std::string(), false, 0, "", false, true},
        {"runtime key", CryptHelper::Encrypt(ToJsonText(Changed())), true, 0, "", false, true},
        {"legacy key", CryptHelper::Encrypt(ToJsonText(Changed()), legacy), true, 0, "", false, true},
        {"legacy key that passes the runtime padding", fooling, true, 0, "", false, true},
        {"not Base64", std::string("%%%%not-b64%"), false, 1, "Load:SettingsData", true, true},
        {"undecryptable under both keys",
         CryptHelper::Encrypt(ToJsonText(Changed()), CryptHelper::KeyBytesOf("zzzzzzzz")), false, 1,
         "Load:SettingsData", true, true},
        {"decrypts to text that is not JSON", CryptHelper::Encrypt("{not json"), false, 1,
         "Load:SettingsData", true, false},
        {"JSON of the wrong shape", CryptHelper::Encrypt(R"({"enableSounds":"yes","age":"5"})"), false, 1,
         "Load:SettingsData", true, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each round ends with a Save, so without these deletions a row would start with the files
        // of the row before it.
        Engine::Files::Delete(DataFile("SettingsData"));
        Engine::Files::Delete(DataFile("SettingsData.unreadable"));
        // The empty row still writes a zero-length file, because an optional holding an empty
        // string counts as set; the absent row alone writes nothing.
        if (r.file) Engine::Files::WriteAllText(DataFile("SettingsData"), *r.file);
        log.Clear();
        reports.clear();
        // This state is cleared on the shared domain by record name, so creating a new model is
        // not enough to start a row afresh.
        TavoStorage::domain().ClearUnreadable("SettingsData");

        CountingSettings model;
        model.Load();
        bool changed = !model.userData()->enableSounds;
        EXPECT_EQ(changed, r.overwritten);
        // A nullopt file compares unequal to any string, so the absent row is left out here. The
        // fooling row has an age found by the search, hence the full comparison with its own JSON
        // laid over fresh defaults.
        if (r.file == fooling) {
            SettingsData expected;
            OverwriteFromJson(std::string_view(foolingJson), expected);
            EXPECT_EQ(ToJsonText(*model.userData()), ToJsonText(expected));
        }
        EXPECT_EQ(log.AllLines().size(), r.logLines);
        EXPECT_EQ(reports.empty() ? "" : reports[0], std::string(r.report));
        // The check above looks at the first report alone; this one rules out a second.
        EXPECT_LE(reports.size(), 1u);
        EXPECT_EQ(model.afterLoad, r.afterLoad ? 1 : 0);

        // The next save keeps an unreadable file aside instead of destroying it.
        model.Save();
        EXPECT_EQ(std::filesystem::exists(DataFile("SettingsData.unreadable")), r.keptAside);
        if (r.keptAside) {
            // The rows with keptAside set all hold a file, so the optional can be dereferenced.
            // The aside file must match what was planted byte for byte.
            EXPECT_EQ(Engine::Files::ReadAllText(DataFile("SettingsData.unreadable")), *r.file);
        }
        // A second model shows what the save put on disk: the defaults where the planted file was
        // unusable, the changed values where it was read.
        CountingSettings reread;
        reread.Load();
        EXPECT_EQ(reread.userData()->enableSounds, model.userData()->enableSounds);
    }
}

// The fixed ciphertext depends on the key, the cipher and the exact JSON text, including member
// order and default values. A mismatch after a change to any of these means that the stored format
// has changed.
TEST_F(StorageTest, SavedFileIsTheKnownAnswerAndLoadsBack) {
    TavoUserModel<SettingsData> model;
    EXPECT_EQ(model.fileName(), "SettingsData");
    model.Save();
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("SettingsData")),
              "l1ZgiuKRdcIwQ7XM0FI9fQkAX1VVeEmx+axSmmwlxdGY6wnWr6WSLbhD5LJ5mrmwAZ8l8T/l1EbMocP+WTVe2Q==");
    // Moves the record in memory away from the saved value, so that true after Load must have come
    // from the file.
    model.userData()->enableSounds = false;
    model.Load();
    EXPECT_TRUE(model.userData()->enableSounds);
}

TEST_F(StorageTest, LegacyFileIsRewrittenUnderTheRuntimeKey) {
    Engine::Files::WriteAllText(DataFile("SettingsData"),
                                CryptHelper::Encrypt(ToJsonText(Changed()), CryptHelper::legacyBytesKey()));
    TavoUserModel<SettingsData> model;
    model.Load();
    EXPECT_EQ(model.userData()->age, "5");
    model.Save();
    // Naming the runtime key proves which key wrote the file. Loading it with another model would
    // prove nothing, since a load accepts the legacy key too.
    EXPECT_EQ(CryptHelper::Decrypt(Engine::Files::ReadAllText(DataFile("SettingsData")),
                                   CryptHelper::stdRuntimeBytesKey()),
              ToJsonText(Changed()));
}

TEST_F(StorageTest, MissingMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
    Engine::Files::WriteAllText(
        DataFile("Progress"),
        CryptHelper::Encrypt(R"({"level":3,"parts":[{"id":"fox"},{"id":"cat","count":2}],)"
                             R"("current":{"count":9},"removedLongAgo":[1,2]})"));
    Progress start;
    // These two values are absent from the file and must survive the load. The merge goes into
    // nested objects: current starts with id "owl", takes count 9 from the file, and ends with
    // both.
    start.blocks = {"keep"};
    start.current.id = "owl";
    TavoUserModel<Progress> model(start);
    model.Load();
    auto& p = *model.userData();
    EXPECT_EQ(p.level, 3);
    ASSERT_EQ(p.parts.size(), 2u);
    // The "fox" entry gives no count, so the new element has the default 0.
    EXPECT_EQ(p.parts[0].count, 0);
    EXPECT_EQ(p.parts[1].id, "cat");
    EXPECT_EQ(p.blocks, std::vector<std::string>{"keep"});
    EXPECT_EQ(p.current.id, "owl");
    EXPECT_EQ(p.current.count, 9);
    // The written text shows that the defaulted count is spelled out and that removedLongAgo is
    // dropped for good at the next save.
    EXPECT_EQ(
        ToJsonText(p),
        R"({"parts":[{"id":"fox","count":0},{"id":"cat","count":2}],"blocks":["keep"],"level":3,"current":{"id":"owl","count":9}})");
    EXPECT_TRUE(reports.empty());
}

TEST_F(StorageTest, ResetGivesTypeDefaultsAndOldHoldersKeepTheirRecord) {
    TavoUserModel<SettingsData> model(Changed());
    model.Save();
    // Keeps hold of the record across Reset, which has to put a new object in the model; clearing
    // the old one in place would change it under this holder.
    auto before = model.userData();
    model.Reset();
    EXPECT_FALSE(std::filesystem::exists(DataFile("SettingsData")));
    // The defaults come from the type, not from the record given to the constructor, which had the
    // sounds off.
    EXPECT_TRUE(model.userData()->enableSounds);
    EXPECT_EQ(before->age, "5");  // the earlier object is intact, not dangling
    model.Load();
    EXPECT_TRUE(model.userData()->enableSounds);

    SettingsData other = Changed();
    // The model must keep its own copy, so the later change to other doesn't reach it.
    model.ResetData(other);
    other.age = "changed later";
    EXPECT_EQ(model.userData()->age, "5");
}

TEST_F(StorageTest, FailingWriteKeepsTheOldFileAndReportsSave) {
    CountingSettings model;
    model.Save();
    const auto old = Engine::Files::ReadAllText(DataFile("SettingsData"));
    model.userData()->age = "7";
    // The failure strikes before the rename, while the old file is still in place under its name.
    Engine::Files::SetBeforeRenameHookForTests(
        [](const std::filesystem::path&) { throw Engine::FileError("disk full"); });
    model.Save();
    // The hook is not tied to this model, so leaving it set would make later writes fail as well.
    Engine::Files::SetBeforeRenameHookForTests({});
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("SettingsData")), old);
    EXPECT_EQ(model.userData()->age, "7");
    // The first save ran both hooks. The second ran BeforeSave and then failed, so AfterSave
    // stands for a save that succeeded.
    EXPECT_EQ(model.beforeSave, 2);
    EXPECT_EQ(model.afterSave, 1);
    EXPECT_EQ(log.AllLines().size(), 1u);
    EXPECT_TRUE(log.Contains("disk full"));
    EXPECT_EQ(reports, std::vector<std::string>{"Save:SettingsData"});
}

TEST_F(StorageTest, ExceptionArgsFormatMessage) {
    TavoUserModelExceptionArgs args("Load", "MainData", std::make_exception_ptr(std::runtime_error("bad")));
    EXPECT_EQ(args.FormatMessage(),
              "methodName: Load\n\rfileName: MainData\n\rexception: bad\n\rstackTrace: ");
    TavoUserModelExceptionEvent e;
    std::vector<int> order;
    auto a = e.Subscribe([&](const TavoUserModelExceptionArgs&) { order.push_back(1); });
    // Ignoring the returned handle doesn't end the subscription: this handler runs for both
    // reports.
    e.Subscribe([&](const TavoUserModelExceptionArgs&) { order.push_back(2); });
    e.ReportException(args);
    e.Unsubscribe(a);
    e.ReportException(args);
    // The first report calls both handlers in the order they subscribed (1, 2); after a is
    // removed, the second adds just 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

// A bad text must change nothing, even when a good member comes before the bad one: in the first
// text level 5 is valid, but parts is a number, so level has to stay 1. All rounds share p, so a
// partial write would show up.
TEST_F(StorageTest, JsonOverwriteIsAllOrNothing) {
    Progress p;
    p.level = 1;
    p.parts = {{"a", 1}};
    // 2e127 came from fuzzing: converting it to the int member was undefined behaviour.
    for (const char* bad :
         {"{\"level\":5,\"parts\":7}", "{\"level\":5,", "[1]", "{\"level\":\"x\"}", "{\"level\":2e127}",
          "{\"level\":-2147483649.0}", "{\"level\":4294967296}", "{\"parts\":[{\"count\":-1e300}]}"}) {
        SCOPED_TRACE(bad);
        // Numbers outside the int range are refused rather than wrapped: -2147483649.0 is one
        // below the minimum, and 4294967296 is 2^32, which would become 0 if cut to 32 bits.
        EXPECT_ANY_THROW(OverwriteFromJson(std::string_view(bad), p));
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.parts.size(), 1u);
    }
    // Empty text counts as nothing to apply, not as an error, unlike the text that breaks off
    // above.
    OverwriteFromJson(std::string_view(""), p);
    EXPECT_EQ(p.level, 1);
    OverwriteFromJson(std::string_view("{\"level\":3.9}"), p);  // a fraction is cut, as before
    EXPECT_EQ(p.level, 3);
    // The minimum itself is still accepted; the refusal starts one below it.
    OverwriteFromJson(std::string_view("{\"level\":-2147483648}"), p);
    EXPECT_EQ(p.level, INT32_MIN);
    p.level = 1;
    auto copy = TavoStorageIOHelper::Clone(p);
    EXPECT_EQ(ToJsonText(copy), ToJsonText(p));
}

// No Save is called here, so the last part also shows that CreateUserId writes the record itself:
// a second model finds the same id on disk.
TEST_F(StorageTest, UserInfoGetsAnEncryptedIdOnce) {
    UserInfoConfig info;
    EXPECT_EQ(info.fileName(), "UserInfo");
    info.CreateUserId();
    auto id = info.userData()->userId;
    EXPECT_EQ(CryptHelper::Decrypt(id), Engine::Platform::DeviceUniqueIdentifier());
    info.CreateUserId();
    EXPECT_EQ(info.userData()->userId, id);
    UserInfoConfig again;
    again.Load();
    EXPECT_EQ(again.userData()->userId, id);
}

}  // namespace

namespace {

// A record far bigger than any the game writes (a sparse 267 MB file) is refused before a byte of
// it is read; the next save moves it aside whole (the same file, no copy) and an aside copy from
// an earlier damage keeps its name.
TEST_F(StorageTest, AnOversizeRecordIsRefusedUnreadAndMovedAsideOnce) {
    const auto path = DataFile("SettingsData");
    // Takes the usual aside name, which forces the save below to pick the next one, "-2".
    Engine::Files::WriteAllText(DataFile("SettingsData.unreadable"), "an earlier damaged file");
    { std::ofstream f(path, std::ios::binary); }
    // Extends the empty file to its full length without writing the content. The stream above has
    // to be closed first, hence its own block.
    std::filesystem::resize_file(path, 267'000'000);
    struct stat before {};
    // The inode identifies the file itself, whatever its name, so comparing it after the save
    // tells a move from a copy.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    TavoStorage::domain().ClearUnreadable("SettingsData");
    TavoUserModel<SettingsData> model;
    model.Load();
    EXPECT_TRUE(model.userData()->enableSounds) << "defaults";
    ASSERT_EQ(log.AllLines().size(), 1u);
    // The limit is 8 * 1024 * 1024 bytes; the planted file is about 32 times that.
    EXPECT_NE(log.AllLines()[0].find("over the limit of 8388608"), std::string::npos) << log.AllLines()[0];
    model.Save();
    struct stat aside {};
    ASSERT_EQ(::stat(DataFile("SettingsData.unreadable-2").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino) << "moved, not copied";
    EXPECT_EQ(aside.st_size, 267'000'000);
    EXPECT_EQ(Engine::Files::ReadAllText(DataFile("SettingsData.unreadable")), "an earlier damaged file");
    TavoUserModel<SettingsData> reread;
    reread.Load();
    // The refused load gave the first line; the save and the reread together add exactly one more.
    EXPECT_EQ(log.AllLines().size(), 2u) << "the new file reads";
}

}  // namespace
