/*
 * Runs the file, content-lookup, preferences, device id and clock calls against real files below
 * the fixture's data folder, then compares the disk with what the calls return. Process-wide state
 * such as the before-rename hook, the environment variable and the clock is put back by the test
 * that changes it, since a later test in the same process would see it. The fixture's log tells
 * whether a failure was also reported.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

using FilesTest = TestSupport::AppTest;

TEST_F(FilesTest, FailureBeforeRenameLeavesTheOldFile) {
    auto path = dataDir.path() / "sub" / "record.dat";
    Files::WriteAllText(path, "old");
    // Throwing just before the rename stands in for a full disk: the old file has not been
    // replaced yet, so its text must survive.
    Files::SetBeforeRenameHookForTests([](const std::filesystem::path&) { throw FileError("disk full"); });
    EXPECT_THROW(Files::WriteAllText(path, "new and longer"), FileError);
    // An empty function removes the hook; left in place, it would make the last write of this test
    // throw too.
    Files::SetBeforeRenameHookForTests({});
    EXPECT_EQ(Files::ReadAllText(path), "old");
    // No temporary file is left behind.
    int entries = 0;
    // Each regular file adds one, so a leftover temporary would make the count 2.
    for (auto& e : std::filesystem::directory_iterator(path.parent_path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    Files::WriteAllText(path, "new");
    EXPECT_EQ(Files::ReadAllText(path), "new");
}

TEST_F(FilesTest, StaleTemporariesOfDeadWritersAreRemoved) {
    auto root = dataDir.path() / "store";
    // Has the full stale form, but with the pid of this running process, so its writer is alive
    // and the file must stay.
    const std::string own = ".tmp" + std::to_string(::getpid()) + "_3";
    // A pid past the kernel's largest never runs.
    const char* const stale[] = {"a.json.tmp999999999_0", "pictures/fish.png.tmp999999998_12"};
    // Apart from the live pid these are near misses: no pid or count, no count after the
    // underscore, no pid before it, a letter for the pid.
    const std::string kept[] = {"b.json",  "c.json" + own, "notes.tmp", "d.tmp12_",
                                "e.tmp_4", "f.tmpx_1",     "g.json"};
    for (auto* s : stale) Files::WriteAllText(root / s, "half");
    for (auto& k : kept) Files::WriteAllText(root / k, "keep");
    // One match lies in the root and one in a subfolder, so the count of 2 also proves that the
    // search descends.
    EXPECT_EQ(Files::RemoveStaleTemporaries(root), 2u);
    for (auto* s : stale) EXPECT_FALSE(std::filesystem::exists(root / s)) << s;
    for (auto& k : kept) EXPECT_TRUE(std::filesystem::exists(root / k)) << k;
    EXPECT_EQ(Files::RemoveStaleTemporaries(dataDir.path() / "missing"), 0u);
}

TEST_F(FilesTest, ContentIsFoundNextToTheProgramThenInTheInstallPrefix) {
    // The variable beats both folders, so a value inherited from the shell would spoil the first
    // two lookups.
    unsetenv("PIGMO_CONTENT_DIR");
    auto prefix = dataDir.path() / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "pigmo" / "content");
    EXPECT_EQ(Platform::FindContentPath(prefix / "bin"), prefix / "share" / "pigmo" / "content");
    std::filesystem::create_directories(prefix / "bin" / "content");
    EXPECT_EQ(Platform::FindContentPath(prefix / "bin"), prefix / "bin" / "content");
    setenv("PIGMO_CONTENT_DIR", "/elsewhere", 1);
    EXPECT_EQ(Platform::FindContentPath(prefix / "bin"), "/elsewhere");
    unsetenv("PIGMO_CONTENT_DIR");
    // Has to come before the failing lookup below, which writes this very tag to the log.
    EXPECT_FALSE(log.Contains("[Content]"));
    (void)Platform::FindContentPath(dataDir.path() / "nowhere" / "bin");
    EXPECT_TRUE(log.Contains("[Content] no content folder"));
}

TEST_F(FilesTest, ReadsCheckSizeAndDropTheByteOrderMark) {
    auto path = dataDir.path() / "t.txt";
    Files::WriteAllText(path, "\xEF\xBB\xBFhello");
    EXPECT_EQ(Files::ReadAllText(path), "hello");
    // The file holds 8 bytes, three of mark and five of text, so a limit of 4 throws instead of
    // cutting the content short.
    EXPECT_THROW(Files::ReadAllBytes(path, 4), FileError);
    EXPECT_THROW(Files::ReadAllBytes(dataDir.path() / "missing"), FileError);
    EXPECT_FALSE(Files::TryReadAllText(dataDir.path() / "missing").has_value());
    EXPECT_NO_THROW(Files::Delete(dataDir.path() / "missing"));
}

TEST_F(FilesTest, PreferencesPersistAndSurviveACorruptFile) {
    Preferences::SetString("lang", "Russian");
    Preferences::SetInt("count", 3);
    Preferences::Save();
    // Reads the saved file again, so the values checked next have been through the disk.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("lang"), "Russian");
    EXPECT_EQ(Preferences::GetInt("count"), 3);
    Files::WriteAllText(Preferences::FilePath(), "{not json");
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("lang"));
    EXPECT_TRUE(log.Contains("[Preferences]"));
    // The unparsable file is kept under a second name, so its content is not lost when preferences
    // start empty.
    EXPECT_TRUE(Files::Exists(Preferences::FilePath().string() + ".unreadable"));
}

TEST_F(FilesTest, DeviceIdIsStableAndClockCanBeFixed) {
    std::string id = Platform::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    Platform::SetPersistentDataPath(dataDir.path());  // forgets the cached id
    EXPECT_EQ(Platform::DeviceUniqueIdentifier(), id);
    Platform::SetClockForTests([] { return LocalDateTime{2026, 12, 27, 13, 5, 9, 0}; });
    EXPECT_EQ(Platform::Now().year, 2026);
    Platform::SetClockForTests({});
    EXPECT_FALSE(Platform::OperatingSystem().empty());
}

}  // namespace
