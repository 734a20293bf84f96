// The headless autoplay plays a child's first visit in a fresh data folder, then later visits in
// the same folder: the route it prints, a screenshot a step, and what the records keep.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"

using namespace std::chrono_literals;
using TestSupport::Child;
using TestSupport::ReadText;

namespace {

// What one run of the game left behind. The status stays -1 when the process did not start, so a
// check for 0 fails then too.
struct Visit {
    int status = -1;
    std::string log;
    std::vector<std::string> scenes;           // the route, one scene a line
    std::vector<std::filesystem::path> shots;  // in the order taken
};

// Each test gets its own temporary folder, and every Play in that test shares data(). That sharing
// is what lets a second visit see the records of the first.
class FirstVisit : public ::testing::Test {
protected:
    FirstVisit() {
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("PIGMO_CONTENT_DIR");
        setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    }

    // Runs the game once to its end and gathers its log, route and screenshots. Each visit in a
    // test needs its own name: with a repeated one, the screenshots of the earlier visit would be
    // listed along with the new ones.
    Visit Play(const std::string& name) {
        Visit v;
        auto shots = dir.path() / ("shots-" + name);
        auto log = dir.path() / ("log-" + name + ".txt");
        Child child({PIGMO_EXECUTABLE, "--headless", "--data-dir", data().string(), "--screenshot-dir",
                     shots.string()},
                    log);
        if (!child.started()) return v;
        v.status = child.Wait(420s);
        v.log = ReadText(log);
        std::istringstream lines(v.log);
        // The prefix is 13 characters long, so "pigmo: scene Scenes/MainMenu" gives
        // "Scenes/MainMenu".
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("pigmo: scene ", 0) == 0) v.scenes.push_back(line.substr(13));
        // Iterating a folder that does not exist throws. With this check a run without screenshots
        // gives an empty list, and the test's own checks report it.
        if (std::filesystem::is_directory(shots))
            for (auto& e : std::filesystem::directory_iterator(shots)) v.shots.push_back(e.path());
        // A folder is listed in no particular order. The file names start with a padded number, as
        // in 001-exit.png, so sorting by path restores the order in which they were taken.
        std::sort(v.shots.begin(), v.shots.end());
        return v;
    }

    // A record's JSON, decrypted with the runtime key the game uses.
    nlohmann::json Record(const std::string& file) {
        auto settings =
            Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath());
        auto text = ReadText(data() / file);
        auto plain = Tavo::Storage::CryptHelper::Decrypt(
            text, Tavo::Storage::CryptHelper::KeyBytesOf(settings.runtimeKey));
        // Text that is not JSON makes parse throw, which fails the test, so a record that did not
        // decrypt properly cannot pass as an empty one.
        return nlohmann::json::parse(plain);
    }

    std::filesystem::path data() const { return dir.path() / "data"; }
    TestSupport::TempDir dir;
};

// Scenes in the route, without the loading scene between them.
std::vector<std::string> Places(const Visit& v) {
    // Repeated places are kept, so coming back to the main menu is a step of its own in the route.
    std::vector<std::string> out;
    for (auto& s : v.scenes)
        if (s != "Transition") out.push_back(s);
    return out;
}

// Compares each screenshot only with the one before it, since a later step may rightly return to
// an earlier screen. A failed size check leaves this function but not the calling test.
void ExpectEachShotNew(const Visit& v) {
    for (size_t i = 0; i < v.shots.size(); ++i) {
        SCOPED_TRACE(v.shots[i].filename().string());
        auto bytes = TestSupport::ReadBytes(v.shots[i]);
        ASSERT_GT(bytes.size(), 1000u);
        if (i > 0) {
            EXPECT_NE(bytes, TestSupport::ReadBytes(v.shots[i - 1])) << "the step changed nothing on screen";
        }
    }
}

// The dash and the extension enclose the step, so "section" matches "-section.png" but not
// "-section-with-painting.png".
bool HasShot(const Visit& v, const std::string& step) {
    for (auto& p : v.shots)
        if (p.filename().string().find("-" + step + ".png") != std::string::npos) return true;
    return false;
}

TEST_F(FirstVisit, FirstAndSecondVisit) {
    Visit first = Play("first");
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_NE(first.log.find("pigmo: autoplay finished"), std::string::npos) << first.log;
    const std::vector<std::string> firstRoute{
        "Scenes/Initialization", "Scenes/MainMenu",    "Scenes/Sections/StaticColoring",
        "Scenes/StaticColoring", "Scenes/Rewards",     "Scenes/Sections/StaticColoring",
        "Scenes/MainMenu",       "Scenes/Collections", "Scenes/MainMenu"};
    // The whole route must match in order, so one extra, missing or swapped scene fails.
    EXPECT_EQ(Places(first), firstRoute) << first.log;
    for (const char* step : {"intro-hello", "filled", "brushed", "patterned", "reward-part", "jigsaw-placed",
                             "collections-animals", "settings-russian", "main-menu-russian"})
        EXPECT_TRUE(HasShot(first, step)) << step;
    ExpectEachShotNew(first);

    // The records: the intro seen, the fish's block finished, the cat's part received and in place.
    EXPECT_EQ(Record("MainData")["offerShown"], true);
    // Read before the second visit and kept, so the parts can be compared with what the record
    // holds afterwards.
    auto progress = Record("ProgressData");
    bool fishDone = false;
    for (auto& m : progress["minigamesData"])
        if (m["id"] == "static.fish" && m["completionCount"].get<int>() >= 1) fishDone = true;
    EXPECT_TRUE(fishDone) << progress.dump();
    // Looking up a missing key here adds a null, and a null counts as empty. A record without the
    // list therefore stops at this line and never reaches the [0] below.
    ASSERT_FALSE(progress["collectiblePartsData"].empty()) << progress.dump();
    EXPECT_EQ(progress["collectiblePartsData"][0]["isAttached"], true) << progress.dump();
    EXPECT_TRUE(std::filesystem::exists(data() / "StaticColoring" / "Fish.png"));
    EXPECT_TRUE(std::filesystem::exists(data() / "StaticColoring" / "Fish_Preview.png"));
    // The preferences are plain JSON, so they are parsed directly and not through Record.
    auto prefs = nlohmann::json::parse(ReadText(data() / "prefs.json"));
    EXPECT_EQ(prefs["Localization.CurrentLanguage"], "Russian") << prefs.dump();

    // A later visit: no intro pages, the painted fish as its button's preview, the part kept.
    Visit second = Play("second");
    ASSERT_EQ(second.status, 0) << second.log;
    EXPECT_FALSE(HasShot(second, "intro-hello")) << "the intro pages came again";
    ASSERT_TRUE(HasShot(second, "section"));
    ExpectEachShotNew(second);
    // Gives the first matching path, or an empty path when the step has no screenshot. The
    // assertion above rules out the empty path for the second visit.
    auto shotOf = [](const Visit& v, const std::string& step) {
        for (auto& p : v.shots)
            if (p.filename().string().find("-" + step + ".png") != std::string::npos) return p;
        return std::filesystem::path{};
    };
    EXPECT_NE(TestSupport::ReadBytes(shotOf(first, "section")),
              TestSupport::ReadBytes(shotOf(second, "section")))
        << "the section looks as before the painting";
    auto again = Record("ProgressData");
    // The second visit may or may not add a part, so the count may grow but must not shrink.
    EXPECT_GE(again["collectiblePartsData"].size(), progress["collectiblePartsData"].size());

    // Every later visit ends too, whether the finish gives a part or has none left to give.
    Visit third = Play("third");
    ASSERT_EQ(third.status, 0) << third.log;
    EXPECT_NE(third.log.find("pigmo: autoplay finished"), std::string::npos) << third.log;
    EXPECT_TRUE(HasShot(third, "finished"));
    EXPECT_TRUE(HasShot(third, "section-with-painting"));
    // Stays 0 if the fish has no entry, which fails the check below.
    int finishes = 0;
    auto last = Record("ProgressData");
    for (auto& m : last["minigamesData"])
        if (m["id"] == "static.fish") finishes = m["completionCount"].get<int>();
    // Three visits share one data folder and each finishes the fish once: 1 + 1 + 1 = 3. A finish
    // counted twice, or lost between visits, gives another number.
    EXPECT_EQ(finishes, 3) << "each visit's finish is counted once";
}

}  // namespace
