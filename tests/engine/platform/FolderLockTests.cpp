/*
 * Checks that a data folder can be held by one lock at a time, that a refusal says why, and that
 * the data path can be found without HOME. The lock tests work in temporary folders of their own.
 * The home test changes the environment of the whole process, so it saves the values first and
 * restores them before it judges the results.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

TEST(FolderLock, SecondHolderIsRefusedUntilTheFirstGoes) {
    TestSupport::TempDir dir;
    auto folder = dir.path() / "data";
    std::string error;
    // Held in an optional so that reset() can destroy it, and so release the folder, while the
    // second lock is still in scope.
    std::optional<FolderLock> first(std::in_place);
    ASSERT_EQ(first->Acquire(folder, error), FolderLock::Result::Held) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::FileName));
    // flock is per open file, so a second open in this process stands for a second game.
    FolderLock second;
    EXPECT_EQ(second.Acquire(folder, error), FolderLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());
    first.reset();
    // A refused lock object stays usable: the same one succeeds once the folder is free.
    EXPECT_EQ(second.Acquire(folder, error), FolderLock::Result::Held) << error;
}

TEST(FolderLock, UnwritableFolderIsUnavailableWithItsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    TestSupport::TempDir dir;
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    FolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(dir.path(), error), FolderLock::Result::Unavailable);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
}

// With HOME and XDG_DATA_HOME unset the data goes below the user database's home folder.
TEST(PlatformHome, UnsetHomeFallsBackToTheUserDatabase) {
    // Copied into strings because the pointers from getenv need not stay valid once the
    // environment changes.
    std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = xdg ? xdg : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    // An empty path drops the stored one, so the next query works it out from the environment as
    // it is now.
    Platform::SetPersistentDataPath({});
    passwd* entry = getpwuid(getuid());
    auto home = Platform::HomeFolder();
    auto data = Platform::PersistentDataPath();
    // Restored ahead of the assertions, since a failing ASSERT returns at once and would leave
    // later tests without HOME.
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    Platform::SetPersistentDataPath({});
    ASSERT_TRUE(entry && entry->pw_dir && *entry->pw_dir);
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(*home, std::filesystem::path(entry->pw_dir));
    EXPECT_EQ(data, std::filesystem::path(entry->pw_dir) / ".local" / "share" / "pigmo");
}

}  // namespace
