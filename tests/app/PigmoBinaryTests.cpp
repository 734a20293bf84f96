// The game binary run as a new user would: bad arguments, signals, and an installed copy moved
// to another folder.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"

using namespace std::chrono_literals;
using TestSupport::Child;
using TestSupport::ReadText;

namespace {

const std::string Exe = PIGMO_EXECUTABLE;

// Gives each test its own temporary folder and a way to run the binary in it. Run always uses the
// same data folder and log path, so runs within one test share their records, and a test that
// needs a clean start removes what the last run left.
class PigmoBinary : public ::testing::Test {
protected:
    PigmoBinary() {
        // The sanitizer's leak report at exit belongs to the tests of the code, not to these.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // The child process inherits this environment, so a value set in the developer's shell
        // must not decide where the game looks for its content.
        unsetenv("PIGMO_CONTENT_DIR");
        // The headless autoplay's default screenshot folder stays inside the test's own.
        setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
    }
    // Runs the game headless with `args` and a private data folder; the exit status.
    int Run(std::vector<std::string> args, std::chrono::seconds limit = 60s) {
        std::vector<std::string> all{exe, "--headless", "--data-dir", (dir.path() / "data").string()};
        // The test's own arguments come after the fixed ones, so every run is headless and stays
        // in the private data folder.
        all.insert(all.end(), args.begin(), args.end());
        Child child(all, logPath());
        // -2 is none of the exit statuses the tests expect (0, 1, 2 and 3), so a process that
        // failed to start cannot pass as a refusal.
        if (!child.started()) return -2;
        return child.Wait(limit);
    }
    // Shared by all runs of a test. Loops remove the file before each run, so that a message from
    // the previous case cannot satisfy the next search.
    std::filesystem::path logPath() const { return dir.path() / "log.txt"; }
    std::string output() const { return ReadText(logPath()); }

    // Run starts whatever this holds. The installed-copy test points it at the moved binary.
    std::string exe = Exe;
    TestSupport::TempDir dir;
};

TEST_F(PigmoBinary, UnknownSceneIsRefusedWithTheKnownScenes) {
    // The empty path must be refused like an unknown one, not treated as if no scene had been
    // asked for.
    for (std::string scene : {"Scenes/NoSuchScene", ""}) {
        SCOPED_TRACE(scene);
        std::filesystem::remove(logPath());
        EXPECT_EQ(Run({"--scene", scene}), 2);
        auto out = output();
        EXPECT_NE(out.find("no scene is registered at '" + scene + "'"), std::string::npos) << out;
        EXPECT_NE(out.find("  Scenes/UiTest"), std::string::npos) << out;
        EXPECT_EQ(out.find("pigmo: ran"), std::string::npos) << "the game started anyway";
    }
}

// Two games on one data folder would lose each other's updates: the second says why and leaves.
TEST_F(PigmoBinary, SecondGameOnTheSameDataFolderExitsWithoutTouchingIt) {
    // The same path that Run passes as --data-dir, which is what makes the two games collide.
    auto data = dir.path() / "data";
    auto firstLog = dir.path() / "first.txt";
    // The frame count is far beyond what the test waits for, so the first game keeps the folder
    // until it is signalled.
    Child first({exe, "--headless", "--frames", "100000000", "--data-dir", data.string()}, firstLog);
    ASSERT_TRUE(first.started());
    // The second game may start only once the first has written a record and logged from its host.
    // Earlier, the first might not hold the folder yet.
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            return std::filesystem::exists(data / "ProgressData") &&
                   ReadText(firstLog).find("[Host]") != std::string::npos;
        },
        60s))
        << ReadText(firstLog);
    // Maps each file's path to its content and its modification time. Comparing two maps finds
    // added and removed files, and also a file rewritten with the same bytes.
    auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
        for (auto& e : std::filesystem::recursive_directory_iterator(data))
            if (e.is_regular_file()) files[e.path().string()] = {ReadText(e.path()), e.last_write_time()};
        return files;
    };
    // The first game may write as it plays; compare against what it holds once it is stopped.
    kill(first.pid(), SIGSTOP);
    auto before = snapshot();
    // 3 is the status for a folder in use, distinct from the 2 given for bad arguments.
    EXPECT_EQ(Run({"--frames", "30"}), 3);
    auto out = output();
    EXPECT_NE(out.find("pigmo: the game is already running with the data folder " + data.string()),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("pigmo: ran"), std::string::npos) << out;
    EXPECT_EQ(snapshot(), before) << "the second game touched the data folder";
    // A stopped process does not act on SIGTERM until it is continued, so SIGCONT has to be sent
    // for the wait below to end.
    kill(first.pid(), SIGCONT);
    kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Wait(60s), 0) << ReadText(firstLog);
    // Once the first has gone, the folder is free again.
    std::filesystem::remove(logPath());
    EXPECT_EQ(Run({"--frames", "3"}), 0) << output();
}

TEST_F(PigmoBinary, BadInputScriptsAndScreenshotFoldersAreRefusedBeforeTheRun) {
    auto big = dir.path() / "big.txt";
    {
        // The line is 16 bytes and 4194304 / 16 = 262144. The loop runs from 0 through that
        // number, writing 262145 lines or 4194320 bytes, just one line over the limit. The
        // enclosing block closes the file before the game reads it.
        std::ofstream f(big);
        std::string line = "0.5 tap 960 540\n";
        for (size_t n = 0; n <= (4u << 20) / line.size(); ++n) f << line;
    }
    auto binary = dir.path() / "binary.txt";
    std::ofstream(binary, std::ios::binary) << "0.5 tap 1 2\n\x01\x1b[31m\xff junk\n";
    auto binaryAutoplay = dir.path() / "binary-autoplay.txt";
    std::ofstream(binaryAutoplay, std::ios::binary) << "wait 1\n\x01\x1b[31m\xff junk\n";
    auto unclosed = dir.path() / "unclosed.txt";
    std::ofstream(unclosed) << "scene Scenes/MainMenu\nwhen-scene Scenes/MainMenu\n  tap 1 2\n";
    auto badWait = dir.path() / "badwait.txt";
    std::ofstream(badWait) << "# waits\nobject Button soon\n";
    auto badTap = dir.path() / "badtap.txt";
    std::ofstream(badTap) << "tap 10\n";
    auto folder = dir.path() / "folder";
    std::filesystem::create_directories(folder);
    // One row per refused argument. `message` is a part of the expected output, not the whole of
    // it.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"folder", {"--input-script", folder.string()}, "is not a regular file"},
        {"device", {"--input-script", "/dev/zero"}, "is not a regular file"},
        {"missing", {"--input-script", (dir.path() / "none.txt").string()}, "cannot read"},
        {"over 4 MiB", {"--input-script", big.string()}, "is larger than 4194304 bytes"},
        {"binary line",
         {"--input-script", binary.string()},
         "line 2: expected a time: '\\x01\\x1b[31m\\xff junk'"},
        {"unwritable screenshots", {"--screenshot-dir", "/proc/pigmo-shots"}, "cannot write screenshots to"},
        {"autoplay folder", {"--autoplay", folder.string()}, "is not a readable file"},
        {"autoplay block without end", {"--autoplay", unclosed.string()}, "line 2: this block has no end"},
        {"autoplay timeout",
         {"--autoplay", badWait.string()},
         "line 2: expected a timeout in seconds above 0, not 'soon'"},
        {"autoplay binary line",
         {"--autoplay", binaryAutoplay.string()},
         "line 2: unknown command '\\x01\\x1b[31m\\xff'"},
        {"autoplay gesture",
         {"--autoplay", badTap.string()},
         "line 1: ScriptedInput: line 1: expected x and y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(logPath());
        // /dev/zero has no end, so a game that tried to read it whole would never finish. The
        // limit bounds the wait for every case.
        EXPECT_EQ(Run(c.args, 30s), 2);
        auto out = output();
        // In the table "\\x01" is a backslash followed by letters and digits, so the binary cases
        // match only when the game prints the bytes in escaped form.
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(out.find('\xff'), std::string::npos) << "raw bytes reached the terminal";
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "raw bytes reached the terminal";
        EXPECT_EQ(out.find("pigmo: ran"), std::string::npos);
    }
}

// Status 0 and the closing "pigmo: ran" line together show that the signal ended the run in the
// normal way and did not simply kill the process.
TEST_F(PigmoBinary, SigtermAndSigintEndAHeadlessRunWithSoundOpen) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove(logPath());
        // SDL's dummy driver lets the sound open on a machine without an audio device. The child
        // inherits the setting, and it stays set for tests that run later in this process.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Child child(
            {exe, "--headless", "--frames", "100000000", "--data-dir", (dir.path() / "data").string()},
            logPath());
        ASSERT_TRUE(child.started());
        // The signal must arrive while the sound is open, so it is held back until the log says
        // so.
        ASSERT_TRUE(
            TestSupport::WaitFor([&] { return output().find("[Host] sound on") != std::string::npos; }, 30s))
            << output();
        kill(child.pid(), sig);
        EXPECT_EQ(child.Wait(30s), 0) << output();
        EXPECT_NE(output().find("pigmo: ran"), std::string::npos) << output();
    }
}

// A damaged file the game cannot run without stops the start on the error screen, naming the file,
// before any record is read or written (a blank section or the intro over saved progress otherwise).
TEST_F(PigmoBinary, ADamagedEssentialContentFileShowsTheErrorScreenAndExits1) {
    const auto source = std::filesystem::path(PIGMO_SOURCE_DIR) / "content";
    // `file` is what gets damaged and `named` is the text the error must contain. For the first
    // two the message is matched without the extension.
    struct Case {
        const char* file;
        const char* named;
    } cases[] = {
        {"collectibles/Collectibles.json", "collectibles/Collectibles"},
        {"sections/StaticColoring.json", "sections/StaticColoring"},
        {"config/storage.json", "config/storage.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto content = dir.path() / "content";
        // Starts each case from nothing, so only one file is damaged at a time and records from an
        // earlier case cannot upset the check at the end.
        std::filesystem::remove_all(content);
        std::filesystem::remove_all(dir.path() / "data");
        std::filesystem::remove(logPath());
        std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
        // Damages the copy only; the source tree is left as it is. The text breaks off inside an
        // object, so it cannot be parsed as JSON.
        std::ofstream(content / c.file, std::ios::trunc) << "{\"type\": broken";
        auto shots = dir.path() / "shots";
        std::filesystem::remove_all(shots);
        // No frame count is given: the game has to leave the error screen by itself, with status
        // 1.
        EXPECT_EQ(Run({"--content-dir", content.string(), "--screenshot-dir", shots.string()}, 120s), 1);
        auto out = output();
        EXPECT_NE(out.find("pigmo: the game cannot start:"), std::string::npos) << out;
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
        EXPECT_NE(out.find("pigmo: scene Scenes/StartupError"), std::string::npos) << out;
        // The folder was removed before the run, so this picture comes from this case. Its number
        // shows that the exit shot was the first one taken.
        EXPECT_TRUE(std::filesystem::exists(shots / "001-exit.png"));
        for (const char* record : {"MainData", "SettingsData", "ProgressData"})
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / record)) << record;
    }
}

TEST_F(PigmoBinary, InstalledCopyMovedElsewhereFindsItsContent) {
    auto staged = dir.path() / "staged";
    // The installer's output goes to a file so that a failed install can show it in the assertion
    // below.
    std::string install = std::string(CMAKE_COMMAND) + " --install " + PIGMO_BUILD_DIR + " --prefix " +
                          staged.string() + " > " + (dir.path() / "install.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadText(dir.path() / "install.txt");
    auto moved = dir.path() / "elsewhere";
    // After the rename nothing is left at the install prefix, so a binary that relied on that path
    // would not find its content there.
    std::filesystem::rename(staged, moved);
    ASSERT_TRUE(std::filesystem::is_directory(moved / "share" / "pigmo" / "content"));
    // From here Run starts the moved copy. It gets no --content-dir and the environment variable
    // is cleared, so the copy has to locate its content by itself.
    exe = (moved / "bin" / "pigmo").string();
    EXPECT_EQ(Run({"--frames", "3"}), 0) << output();
    auto out = output();
    EXPECT_EQ(out.find("[Content]"), std::string::npos) << out;
    // The count matches the --frames 3 above, so the game ran to its end and did not just start.
    EXPECT_NE(out.find("pigmo: ran 3 frames headless"), std::string::npos) << out;
}

}  // namespace
