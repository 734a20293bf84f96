// The game host's choice of audio backend, through the real executable.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/TestApp.h"

namespace {
// Goes up from <build>/tests/<binary> to <build>, so the result does not depend on the working
// directory.
std::filesystem::path PigmoPath() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "pigmo";
}
}  // namespace

TEST(HostAudio, SdlSoundWhenTheDriverOpensSilentOtherwise) {
    auto exe = PigmoPath();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "pigmo not built at " << exe;
    TestSupport::TempDir dir;
    struct Case {
        const char* driver;
        const char* expected;
    };
    // "disk" is SDL's driver that writes samples to a file, so it opens without a sound card; the
    // second name matches no driver and forces the silent path.
    for (Case c : {Case{"disk", "[Host] sound on"}, Case{"nosuchdriver", "[Host] sound off"}}) {
        SCOPED_TRACE(c.driver);
        auto log = dir.path() / (std::string(c.driver) + ".txt");
        auto raw = dir.path() / (std::string(c.driver) + ".raw");
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=" + std::string(c.driver) +
                          " SDL_DISKAUDIOFILE=" + raw.string() + " " + exe.string() +
                          " --headless --frames 3 --data-dir " + (dir.path() / "data").string() + " > " +
                          log.string() + " 2>&1";
        // Exit code 0 is required in both cases: a host without sound must still run its frames.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream f(log);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find("ran 3 frames"), std::string::npos) << text;
        // The raw file appears only if SDL really opened the disk driver, which backs up the log
        // line with an independent sign.
        EXPECT_EQ(std::filesystem::exists(raw), std::string(c.driver) == "disk");
    }
}
