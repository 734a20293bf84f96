// Both applique sections played from the main menu by the headless autoplay in a fresh data
// folder: the number section's first level traced, colored, decorated and counted to its end, then
// the shape section opened on its first level.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"

using namespace std::chrono_literals;

TEST(AppliqueAutoplay, BothSectionsArePlayedFromTheMainMenu) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("PIGMO_CONTENT_DIR");
    TestSupport::TempDir dir;
    setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    auto log = dir.path() / "log.txt";
    TestSupport::Child child({PIGMO_EXECUTABLE, "--headless", "--data-dir", (dir.path() / "data").string(),
                              "--screenshot-dir", (dir.path() / "shots").string(), "--autoplay",
                              (std::filesystem::path(PIGMO_SOURCE_DIR) / "content/autoplay/AppliqueSections.txt").string()},
                             log);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.Wait(420s), 0);
    std::string text = TestSupport::ReadText(log);
    EXPECT_NE(text.find("pigmo: autoplay finished"), std::string::npos) << text;
    for (const char* scene : {"pigmo: scene Scenes/AppliqueColoringNumber", "pigmo: scene Scenes/Sections/AppliqueColoringShape",
                              "pigmo: scene Scenes/AppliqueColoringShape"})
        EXPECT_NE(text.find(scene), std::string::npos) << scene;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "AppliqueColoringNumber" / "Applique_1.png"))
        << "the finished number picture is saved";
}
