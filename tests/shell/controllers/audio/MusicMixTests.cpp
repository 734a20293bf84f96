// The real game writes its mix to a file through SDL's disk driver: the menu music is loud while
// sound is on and the mix is silent once the sound switch turns it off.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "tests/common/TestApp.h"

namespace {

// Root mean square of each tenth of a second of 16-bit stereo at 44.1 kHz.
std::vector<double> Levels(const std::vector<uint8_t>& raw) {
    const size_t window = 44100 / 10 * 2;
    size_t samples = raw.size() / 2;
    std::vector<double> levels;
    for (size_t start = 0; start + window <= samples; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            auto s = int16_t(uint16_t(raw[2 * i]) | uint16_t(raw[2 * i + 1]) << 8);
            sum += double(s) * s;
        }
        levels.push_back(std::sqrt(sum / double(window)));
    }
    return levels;
}

}  // namespace

TEST(MusicMix, LoudWhileSoundIsOnAndSilentAfterMuting) {
    TestSupport::TempDir dir;
    auto mix = dir.path() / "mix.raw";
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + mix.string() +
                      "' '" + PIGMO_EXECUTABLE +
                      "' --headless --frames 180 --scene Scenes/AudioCheck --data-dir '" +
                      (dir.path() / "data").string() + "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Engine::Files::ReadAllText(dir.path() / "out.txt");
    std::string out = Engine::Files::ReadAllText(dir.path() / "out.txt");
    ASSERT_NE(out.find("[Host] sound on"), std::string::npos) << out;
    ASSERT_NE(out.find("[AudioCheck] sounds off"), std::string::npos) << out;

    std::vector<double> levels = Levels(Engine::Files::ReadAllBytes(mix));
    ASSERT_GE(levels.size(), 20u) << "at least two seconds of mix";
    // The device opens before the game has built its first scene, so the music starts at some
    // point into the file; it plays for a second, then the switch silences the mix to the end.
    double loudest = 0;
    for (size_t i = 0; i + 5 < levels.size(); ++i) loudest = std::max(loudest, levels[i]);
    EXPECT_GT(loudest, 500) << "the music is audible";
    for (size_t i = levels.size() - 5; i < levels.size(); ++i) EXPECT_LT(levels[i], 1.0) << "window " << i;
}
