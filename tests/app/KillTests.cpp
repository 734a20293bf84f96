// The game killed (SIGKILL) at random moments of a scripted painting: each time, the picture on
// disk is a whole PNG holding every stroke that ended more than a second before the kill (more on
// a machine so loaded that the first save alone takes longer than a third of that). The
// strokes are saved in the background a moment after each ends, so a kill loses at most the one
// in progress. PIGMO_KILL_RUNS sets how many kills (default 8, four games at a time; 100 for the
// long check).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/render/Texture.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestApp.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using TestSupport::Child;
using TestSupport::ReadText;
namespace fs = std::filesystem;

namespace {

struct StrokeLine {
    int x0, y0, x1, y1;  // 1920x1080 reference units, y up
};

// Short strokes on a grid over the fish, none touching another.
std::vector<StrokeLine> Strokes() {
    std::vector<StrokeLine> out;
    for (int y : {220, 420, 620, 820})
        for (int x : {600, 800, 1000, 1200}) out.push_back({x, y, x + 90, y + 10});
    return out;
}

std::string Script() {
    std::ostringstream s;
    s << "scene Scenes/Sections/StaticColoring 60\n"
         "wait 1\n"
         "tap 260 683\n"
         "scene Scenes/StaticColoring 60\n"
         "wait 1.5\n"
         "tap 1860 980\n"  // the brush
         "wait 0.5\n"
         "say painting\n";
    int k = 0;
    for (auto& l : Strokes()) {
        s << "drag " << l.x0 << " " << l.y0 << " " << l.x1 << " " << l.y1 << " 0.25\n";
        s << "say stroke " << ++k << "\n";
        s << "wait 0.3\n";
    }
    s << "wait 2\nsay painted\nwait 600\n";
    return s.str();
}

// The picture's pixels (rows bottom-up) under a reference point: the camera shows 10.8 world
// units over 1080, the 9.6-unit picture is centred and 2048 pixels wide.
std::pair<int, int> PixelOf(double rx, double ry) {
    double wx = (rx - 960) / 100.0, wy = (ry - 540) / 100.0;
    return {int((wx + 4.8) / 9.6 * 2048), int((wy + 4.8) / 9.6 * 2048)};
}

// The pixels along each stroke that a finished painting shows painted (the stroke's own ink).
using Footprint = std::vector<std::pair<int, int>>;
Footprint FootprintOf(const Engine::Texture& picture, const StrokeLine& l) {
    Footprint out;
    for (int i = 2; i <= 18; ++i) {
        double t = i / 20.0;
        auto [x, y] = PixelOf(l.x0 + (l.x1 - l.x0) * t, l.y0 + (l.y1 - l.y0) * t);
        if (picture.GetPixel32(x, y).a == 255) out.emplace_back(x, y);
    }
    return out;
}

bool Shows(const Engine::Texture& picture, const Footprint& f) {
    for (auto [x, y] : f)
        if (picture.GetPixel32(x, y).a != 255) return false;
    return true;
}

class KillTest : public ::testing::Test {
protected:
    KillTest() {
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("PIGMO_CONTENT_DIR");
        setenv("XDG_CACHE_HOME", (dir.path() / "cache").c_str(), 1);
        std::ofstream(ScriptPath()) << Script();
    }
    fs::path ScriptPath() const { return dir.path() / "paint.txt"; }

    // A data folder where the tutorials are done, so the strokes paint at once.
    void Seed(const fs::path& data) {
        fs::create_directories(data);
        auto settings =
            Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath());
        std::string json =
            R"({"offerShown":true,"completedTutorials":["tutorial.minigame.static","tutorial.section.static"]})";
        std::ofstream(data / "MainData", std::ios::binary) << Tavo::Storage::CryptHelper::Encrypt(
            json, Tavo::Storage::CryptHelper::KeyBytesOf(settings.runtimeKey));
    }

    struct Run {
        fs::path data, log;
        std::unique_ptr<Child> child;
        Clock::time_point killAt{};
        bool killScheduled = false;
        std::vector<Clock::time_point> strokeSeen;  // when each "stroke k" line was seen
        size_t logRead = 0;
        bool painting = false, painted = false;
        int status = -1;
    };
    void Start(Run& r, const std::string& name) {
        r.data = dir.path() / ("data-" + name);
        r.log = dir.path() / ("log-" + name + ".txt");
        Seed(r.data);
        r.child = std::make_unique<Child>(
            std::vector<std::string>{PIGMO_EXECUTABLE, "--headless", "--size", "480x270", "--data-dir",
                                     r.data.string(), "--scene", "Scenes/Sections/StaticColoring",
                                     "--autoplay", ScriptPath().string(), "--screenshot-dir",
                                     (dir.path() / ("shots-" + name)).string()},
            r.log);
    }
    // Notes the lines that came since the last look, with the time they were first seen.
    void Poll(Run& r) {
        auto text = ReadText(r.log);
        auto now = Clock::now();
        size_t end = text.rfind('\n');
        if (end == std::string::npos || end + 1 <= r.logRead) return;
        std::istringstream lines(text.substr(r.logRead, end + 1 - r.logRead));
        r.logRead = end + 1;
        for (std::string line; std::getline(lines, line);) {
            if (line == "pigmo: painting") r.painting = true;
            if (line == "pigmo: painted") r.painted = true;
            if (line.rfind("pigmo: stroke ", 0) == 0) r.strokeSeen.push_back(now);
        }
    }

    TestSupport::TempDir dir;
};

TEST_F(KillTest, EveryStrokeEndedASecondBeforeAKillIsOnDisk) {
    // An unkilled run first: which pixels each stroke paints, in the finished picture.
    Run full;
    Start(full, "full");
    ASSERT_TRUE(full.child->started());
    auto picturePath = [](const fs::path& data) { return data / "StaticColoring" / "Fish.png"; };
    // How long the first stroke took to reach the disk here: on a loaded machine (a sanitized build
    // among many) a second of real time may be less than the game needs, so the margin grows.
    Clock::time_point firstSaved{};
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            Poll(full);
            if (!full.strokeSeen.empty() && firstSaved == Clock::time_point{} &&
                fs::exists(picturePath(full.data)))
                firstSaved = Clock::now();
            return full.painted || full.child->Wait(0ms) >= 0;
        },
        180s))
        << ReadText(full.log);
    ASSERT_NE(firstSaved, Clock::time_point{}) << "the first stroke never reached the disk";
    const auto latency = firstSaved - full.strokeSeen.front();
    const Clock::duration margin = std::max<Clock::duration>(1s, latency * 3);
    std::printf("[kills] the first stroke reached the disk %.2f s after it ended; margin %.2f s\n",
                std::chrono::duration<double>(latency).count(),
                std::chrono::duration<double>(margin).count());
    ASSERT_TRUE(full.painted) << ReadText(full.log);
    kill(full.child->pid(), SIGKILL);
    full.child->Wait(30s);
    const auto strokes = Strokes();
    ASSERT_EQ(full.strokeSeen.size(), strokes.size()) << ReadText(full.log);
    auto finished = Engine::Texture::FromImage(
        Engine::ImageCodec::Decode(TestSupport::ReadBytes(picturePath(full.data))));
    // A stroke that starts near a line of the picture is clipped to a sliver; most paint their path.
    std::vector<Footprint> footprints;
    size_t usable = 0;
    for (auto& l : strokes) {
        footprints.push_back(FootprintOf(*finished, l));
        std::printf("[kills] stroke at %d,%d shows %zu of 17 points\n", l.x0, l.y0, footprints.back().size());
        usable += footprints.back().size() >= 3;
    }
    ASSERT_GE(usable, strokes.size() * 2 / 3);

    const char* env = std::getenv("PIGMO_KILL_RUNS");
    const int runs = env && *env ? std::max(1, std::atoi(env)) : 8;
    std::mt19937 random(20261228);
    // Four games at a time; each is killed at a random moment of its painting.
    int done = 0, checkedStrokes = 0;
    const double paintingSeconds = double(strokes.size()) * 0.6;
    for (int next = 0; done < runs;) {
        std::vector<Run> batch(size_t(std::min(4, runs - next)));
        for (auto& r : batch) Start(r, std::to_string(next++));
        bool allEnded = TestSupport::WaitFor(
            [&] {
                bool ended = true;
                for (auto& r : batch) {
                    if (r.status >= 0) continue;
                    Poll(r);
                    auto now = Clock::now();
                    if (r.painting && !r.killScheduled) {
                        std::uniform_real_distribution<double> at(0.0, paintingSeconds);
                        r.killAt = now + std::chrono::milliseconds(int(at(random) * 1000));
                        r.killScheduled = true;
                    }
                    if (r.killScheduled && now >= r.killAt) {
                        r.killAt = now;
                        kill(r.child->pid(), SIGKILL);
                        r.status = r.child->Wait(30s);
                        Poll(r);  // lines written just before the kill count as seen after it
                        continue;
                    }
                    ended = false;
                }
                return ended;
            },
            240s);
        ASSERT_TRUE(allEnded) << "a game never reached its painting";
        for (auto& r : batch) {
            SCOPED_TRACE(r.log.string());
            ++done;
            int due = 0;
            for (auto seen : r.strokeSeen)
                if (r.killAt - seen > margin) ++due;
            if (due == 0) continue;  // killed before any stroke could be saved
            ASSERT_TRUE(fs::exists(picturePath(r.data))) << due << " strokes ended long before the kill\n"
                                                         << ReadText(r.log);
            auto picture = Engine::Texture::FromImage(
                Engine::ImageCodec::Decode(TestSupport::ReadBytes(picturePath(r.data))));
            for (int k = 0; k < due; ++k) {
                EXPECT_TRUE(Shows(*picture, footprints[size_t(k)])) << "stroke " << k + 1 << " of " << due;
                ++checkedStrokes;
            }
            auto preview = r.data / "StaticColoring" / "Fish_Preview.png";
            if (fs::exists(preview))
                EXPECT_NO_THROW(Engine::ImageCodec::Decode(TestSupport::ReadBytes(preview)));
        }
    }
    std::printf("[kills] %d kills, %d strokes checked on disk\n", done, checkedStrokes);
    EXPECT_GT(checkedStrokes, 0);
}

}  // namespace
