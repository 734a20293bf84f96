// The animated section with 20 levels (the six demo characters in turn) on a 1280 x 720 screen:
// once every preview plays, the mean and the longest frame over two seconds of animation, and how
// many of those frames' composites redrew only damaged rectangles.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/platform/Platform.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "services/storage/TavoStorage.h"
#include "app/GameContent.h"
#include "shell/installer/AppObject.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"

namespace {

using namespace Pigmo::Sections;

// Drives an app by hand, one RunFrame call at a time, to time a section full of playing skeletons.
// Each name here is both the key of a skeleton asset and the end of a template name; the levels
// refer to those templates, and a registered scene builds the section from the levels. Templates
// and scene have to be registered before LoadScene, and the frame and composite figures start only
// after the wait for the previews. The registrations are reached through static calls and outlive
// the app, so they are undone at the end.
const char* const kCharacters[] = {"Cat", "Dog", "Bunny", "Bear", "Frog", "Chick"};

void AnimatedSectionPreviews20(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing, or deleting, one directory.
    auto dir =
        std::filesystem::temp_directory_path() / ("pigmo_bench_animated_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Platform::SetPersistentDataPath(dir);
    Tavo::Storage::CryptHelper::Initialize(
        Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath()),
        "5eed1234abcdef00");
    Tavo::Storage::TavoStorage::ResetForTests();
    Pigmo::App::RegisterGameContent();
    // The lambda copies the pointer, which stays valid because it points at a string literal. The
    // skeleton is loaded when the template is built, not at registration.
    for (const char* name : kCharacters)
        Engine::TemplateRegistry::Register(
            std::string("Bench/Characters/") + name, [name](Engine::Transform* parent) {
                auto* root = Engine::GameObject::Create(name, parent);
                Engine::GameObject::Create("Skeleton", root->transform())
                    ->AddComponent<Engine::SkeletonAnimation>()
                    ->skeletonDataAsset =
                    Engine::Resources::Load<Engine::SkeletonDataAsset>(std::string("skeletons/") + name);
                return root;
            });
    auto collection = std::make_shared<AnimatedColoring::AnimatedColoringCollection>();
    // Twenty levels over six names give Cat and Dog four levels and the others three; i = 7
    // becomes Dog7 with the Dog template.
    for (int i = 0; i < 20; ++i) {
        AnimatedColoring::LevelBlock level;
        level.Name = std::string(kCharacters[i % 6]) + std::to_string(i);
        level.FillTemplate = Engine::AssetRef(std::string("Bench/Characters/") + kCharacters[i % 6]);
        collection->_levels.push_back(level);
    }
    // The captured shared pointer keeps the collection alive until the scene is unregistered.
    Engine::SceneRegistry::Register(
        "Bench/Animated20", [collection](Engine::Scene&) { BuildAnimatedColoringSection(collection); });

    double totalMs = 0, maxFrameMs = 0, measured = 0, composites = 0, partial = 0;
    for (auto _ : state) {
        Engine::App app;
        Engine::Screen::SetResolution(1280, 720);  // per app
        Pigmo::Controllers::BuildAppObject(app);
        app.LoadScene("Bench/Animated20");
        app.RunFrame(1.0f / 60);
        auto* section = app.FindObjectOfType<AnimatedColoring::AnimatedColoringSectionSceneController>(true);
        // A preview counts as loaded once its button's Loading object is inactive; one active
        // object is enough to return false.
        auto loaded = [&] {
            for (auto& b : section->buttonObjects())
                if (b->transform()->Find("Root/Back/Loading")->gameObject()->activeSelf()) return false;
            return true;
        };
        // The bound ends the wait after 2,000 frames, about 33 seconds of simulated time, so a
        // preview that never loads cannot hang the run.
        for (int i = 0; i < 2000 && !loaded(); ++i) app.RunFrame(1.0f / 60);
        auto& rendering = Engine::Rendering::Of(app);
        // Taken after the wait, so that the composites made while loading are subtracted below.
        const uint64_t composites0 = rendering.compositeCount(), partial0 = rendering.partialCompositeCount();
        // 120 steps of 1/60 s make two seconds of animation time, however long they take on the
        // clock.
        for (int i = 0; i < 120; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            app.RunFrame(1.0f / 60);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            totalMs += ms;
            maxFrameMs = std::max(maxFrameMs, ms);
            ++measured;
        }
        composites += double(rendering.compositeCount() - composites0);
        partial += double(rendering.partialCompositeCount() - partial0);
    }
    state.counters["meanFrameMs"] = measured > 0 ? totalMs / measured : 0;
    state.counters["maxFrameMs"] = maxFrameMs;
    state.counters["composites"] = composites;
    state.counters["partialComposites"] = partial;
    Engine::SceneRegistry::Unregister("Bench/Animated20");
    for (const char* name : kCharacters)
        Engine::TemplateRegistry::Unregister(std::string("Bench/Characters/") + name);
    Tavo::Storage::TavoStorage::ResetForTests();
    Tavo::Storage::CryptHelper::ResetForTests();
    // With an error code, remove_all reports a failure instead of throwing, and the result is
    // ignored.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(AnimatedSectionPreviews20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
