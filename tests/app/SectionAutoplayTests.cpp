// Every autoplay route in content/autoplay played by the built game, each in a data folder of its
// own: the first run from a fresh folder, then a second run in the same folder, as a child coming
// back (the first visit is FirstVisitTests'). A route added to the folder is played without an
// edit here.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"

using namespace std::chrono_literals;
using TestSupport::Child;
using TestSupport::ReadText;

namespace {

std::vector<std::string> Routes() {
    std::vector<std::string> names;
    std::filesystem::path folder = std::filesystem::path(PIGMO_SOURCE_DIR) / "content" / "autoplay";
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    // The first visit is the headless game's own default route, played twice with its records
    // checked by FirstVisitTests.
    std::erase(names, "FirstVisit");
    std::sort(names.begin(), names.end());
    return names;
}

class SectionAutoplay : public ::testing::TestWithParam<std::string> {
protected:
    SectionAutoplay() {
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("PIGMO_CONTENT_DIR");
        setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    }

    // Plays the route once in the test's data folder; the exit status, and the log in `log`.
    int Play(const std::string& run, std::string& log) {
        auto script =
            std::filesystem::path(PIGMO_SOURCE_DIR) / "content" / "autoplay" / (GetParam() + ".txt");
        auto logPath = dir.path() / ("log-" + run + ".txt");
        Child child(
            {PIGMO_EXECUTABLE, "--headless", "--data-dir", (dir.path() / "data").string(), "--autoplay",
             script.string(), "--screenshot-dir", (dir.path() / ("shots-" + run)).string()},
            logPath);
        if (!child.started()) return -2;
        int status = child.Wait(420s);
        log = ReadText(logPath);
        return status;
    }

    TestSupport::TempDir dir;
};

TEST_P(SectionAutoplay, PlaysToItsEndThenResumes) {
    for (const char* run : {"first", "second"}) {
        SCOPED_TRACE(run);
        std::string log;
        ASSERT_EQ(Play(run, log), 0) << log;
        EXPECT_NE(log.find("pigmo: autoplay finished"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, SectionAutoplay, ::testing::ValuesIn(Routes()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
