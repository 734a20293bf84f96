// The free-coloring section with 60 levels (the six demo fill maps ten times each), on a
// 1280 x 720 screen: frames until every preview is set, the longest and the mean frame on the main
// thread while they load (aim: 8 ms at most), the screen composites among them that redrew only
// damaged rectangles, and the process's peak resident memory.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "services/storage/TavoStorage.h"
#include "app/GameContent.h"
#include "shell/installer/AppObject.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"

namespace {

using namespace Pigmo::Sections;

// Measures how smoothly a large section fills in: it registers a scene of 60 levels, then runs and
// times single frames until no button shows its loading mark. The timing covers only frames after
// the first, which builds the buttons. The memory figure is read from the Linux process status at
// the end and covers the whole life of the process, so benchmarks run earlier in the same process
// can raise it.
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The rfind at position 0 tests only the start of the line. The number is in kB, and stoll
    // skips the blanks before it and stops at the unit: "VmHWM:  204800 kB" returns 200.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return double(std::stoll(line.substr(6))) / 1024.0;
    // Reached when the file cannot be opened or has no such line.
    return 0;
}

void SectionPreviews60(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("pigmo_bench_section_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Platform::SetPersistentDataPath(dir);
    Tavo::Storage::CryptHelper::Initialize(
        Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath()),
        "5eed1234abcdef00");
    Tavo::Storage::TavoStorage::ResetForTests();
    Pigmo::App::RegisterGameContent();
    const char* pictures[] = {"Fish", "House", "Cat", "Flower", "Car", "Butterfly"};
    auto collection = std::make_shared<StaticColoring::StaticColoringCollection>();
    collection->_levelRows.resize(2);
    // Levels alternate between the two rows, 30 in each. As the picture also follows i, row 0 gets
    // Fish, Cat and Car, and row 1 gets House, Flower and Butterfly. The first reference is the
    // same for all levels; only the fill map differs.
    for (int i = 0; i < 60; ++i)
        collection->_levelRows[size_t(i % 2)].Levels.push_back(
            {Engine::AssetRef("minigames/StaticColoring#StaticColoring_Fish"),
             Engine::AssetRef(std::string("coloring/fillmaps/") + pictures[i % 6])});
    // The scene's builder shares ownership of the collection until it is unregistered.
    Engine::SceneRegistry::Register("Bench/Section60",
                                    [collection](Engine::Scene&) { BuildStaticColoringSection(collection); });

    double maxFrameMs = 0, totalMs = 0, frames = 0, composites = 0, partial = 0;
    for (auto _ : state) {
        Engine::App app;
        Engine::Screen::SetResolution(1280, 720);  // per app
        Pigmo::Controllers::BuildAppObject(app);
        app.LoadScene("Bench/Section60");
        app.RunFrame(1.0f / 60);  // the start-up and the buttons
        auto* section = app.FindObjectOfType<StaticColoring::StaticColoringSectionSceneController>(true);
        auto loaded = [&] {
            for (auto& b : section->buttonObjects())
                if (b->transform()->Find("Root/Back/Loading")->gameObject()->activeSelf()) return false;
            return true;
        };
        // The frame counter is also the bound that ends the loop if a preview never loads. It is
        // declared outside the benchmark loop and would add up over iterations, so the limit of
        // 2,000 relies on the single iteration set below.
        while (!loaded() && frames < 2000) {
            auto t0 = std::chrono::steady_clock::now();
            app.RunFrame(1.0f / 60);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            maxFrameMs = std::max(maxFrameMs, ms);
            totalMs += ms;
            ++frames;
        }
        auto& rendering = Engine::Rendering::Of(app);
        // Counted from the app's creation with no starting value taken off, so anything the
        // untimed first frame composited is in the total.
        composites += double(rendering.compositeCount());
        partial += double(rendering.partialCompositeCount());
    }
    state.counters["framesToAllPreviews"] = frames;
    state.counters["maxFrameMs"] = maxFrameMs;
    // No frame is timed if all previews are set after the first one; the mean is then 0.
    state.counters["meanFrameMs"] = frames > 0 ? totalMs / frames : 0;
    state.counters["composites"] = composites;
    state.counters["partialComposites"] = partial;
    state.counters["peakResidentMB"] = PeakResidentMB();
    Engine::SceneRegistry::Unregister("Bench/Section60");
    Tavo::Storage::TavoStorage::ResetForTests();
    Tavo::Storage::CryptHelper::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(SectionPreviews60)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
