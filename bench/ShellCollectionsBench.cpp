// The collections queries over 3 collections x 50 collectibles x 8 parts with 400 received
// records: the collections scene's whole init (per collection its received count and, per
// collectible, its received parts) and one GetNextCollectiblePart look-ahead.

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "bench/Names.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "services/storage/TavoStorage.h"
#include "shell/collections/CollectionsController.h"
#include "app/GameContent.h"
#include "shell/installer/AppObject.h"
#include "shell/saves/SavesController.h"

namespace {

using namespace Pigmo::Configs::Collectibles;
using Pigmo::Controllers::Collections::CollectionsController;

// Generates a content directory of JSON configs, loads it through the resource system and seeds a
// saves controller with received parts, so that the collections queries run on known data. Each
// benchmark builds its own World and calls Initialize before its loop, which leaves file writing,
// loading and seeding out of the measured time. The constructor's order matters: the files are
// written before they are loaded, and the content path is switched before the first load. The
// destructor puts the old content path back and deletes the directory, so the next World starts
// afresh.
struct World {
    std::filesystem::path dir;
    // The content path in force before this World, kept so that the destructor can restore it.
    std::filesystem::path content;
    // Held by pointer so that it can be created after the content path is switched and destroyed
    // before the path is restored.
    std::unique_ptr<Engine::App> app;
    // Not owned: the component belongs to an object in the app, so the pointer is dead once the
    // app is reset.
    CollectionsController* controller = nullptr;
    std::vector<std::shared_ptr<CollectiblesCollectionConfig>> collections;
    std::shared_ptr<CollectiblesCollectionConfig> all;

    // Lists all 150 collectibles by reference into the three collection files instead of defining
    // them again; c = 1, k = 7 gives "collectibles/Collection1#C1_Animal7". The first push_back
    // turns the missing key into an array.
    static nlohmann::json AllDocument() {
        nlohmann::json doc{{"type", "CollectiblesCollectionConfig"}};
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 50; ++k)
                doc["collectibleConfigs"].push_back(
                    {{"ref", "collectibles/Collection" + std::to_string(c) + "#C" + std::to_string(c) +
                                 "_Animal" + std::to_string(k)}});
        return doc;
    }

    World() {
        dir = std::filesystem::temp_directory_path() /
              ("pigmo_bench_collections_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "content" / "collectibles");
        content = Engine::Platform::ContentPath();
        Tavo::Storage::CryptHelper::Initialize(
            Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath()),
            "5eed1234abcdef00");
        Engine::Platform::SetPersistentDataPath(dir);
        Tavo::Storage::TavoStorage::ResetForTests();
        for (int c = 0; c < 3; ++c) {
            nlohmann::json doc{{"type", "CollectiblesCollectionConfig"}};
            // The reference stays valid while collectibleConfigs is added to doc below, because a
            // json object is a std::map by default and its nodes do not move.
            auto& subs = doc["subAssets"] = nlohmann::json::array();
            for (int k = 0; k < 50; ++k) {
                // These names have to match the ones AllDocument refers to and the ones the
                // records are built from.
                std::string animal = Bench::Name("C", c) + Bench::Name("_Animal", k);
                nlohmann::json parts = nlohmann::json::array();
                for (int p = 0; p < 8; ++p) {
                    // Part names count from 1 while _index counts from 0: the first part is _Part1
                    // with _index 0.
                    std::string part = animal + "_Part" + std::to_string(p + 1);
                    subs.push_back({{"name", part}, {"type", "CollectiblePartConfig"}, {"_index", p}});
                    parts.push_back({{"ref", "#" + part}});
                }
                subs.push_back(
                    {{"name", animal}, {"type", "CollectibleConfig"}, {"_collectiblePartConfigs", parts}});
                doc["collectibleConfigs"].push_back({{"ref", "#" + animal}});
            }
            // The temporary stream closes at the end of the statement, so the file is complete
            // before it is loaded.
            std::ofstream(dir / "content" / "collectibles" / ("Collection" + std::to_string(c) + ".json"))
                << doc.dump();
        }
        Engine::Platform::SetContentPath(dir / "content");
        Pigmo::App::RegisterGameContent();
        app = std::make_unique<Engine::App>();
        std::ofstream(dir / "content" / "collectibles" / "All.json") << AllDocument().dump();
        all = Engine::Resources::Load<CollectiblesCollectionConfig>("collectibles/All");
        for (int c = 0; c < 3; ++c)
            collections.push_back(Engine::Resources::Load<CollectiblesCollectionConfig>(
                "collectibles/Collection" + std::to_string(c)));
        Engine::App::BuildScope scope(*app, &app->persistentScene());
        auto* go = Engine::GameObject::Create("App");
        auto* saves = go->AddComponent<Pigmo::Controllers::Saves::SavesController>();
        // Bound under the base type as well as its own, before the collections controller is
        // added.
        app->container()
            .Bind<Pigmo::Controllers::Saves::SavesControllerBase, Pigmo::Controllers::Saves::SavesController>(
                saves);
        controller = go->AddComponent<CollectionsController>();
        // The granted collection holds all 150 collectibles (1,200 parts).
        controller->_collectiblesCollectionConfig = all;
        auto progress = saves->GetProgressData();
        // 400 records spread over the three collections, every other part of each animal.
        for (int i = 0; i < 400; ++i) {
            // The pair of collection and animal repeats after 150 records, and each round picks
            // another part: i = 0 gives C0_Animal0 with p = 0 (Part1), i = 150 the same animal
            // with p = 3 (Part4), i = 300 with p = 4 (Part5). No record is a duplicate, and the
            // last round stops after 100.
            int c = i % 3, k = (i / 3) % 50, p = (i / 150) * 2 + (i / 3) / 50 % 2;
            progress->collectiblePartsData.emplace_back(Bench::Name("C", c) + Bench::Name("_Animal", k) +
                                                        "_Part" + std::to_string(p % 8 + 1));
        }
    }
    void Initialize() { controller->Initialize(); }
    // The app goes first, while the paths and storage it was built with are still in place.
    ~World() {
        app.reset();
        Engine::Platform::SetContentPath(content);
        Tavo::Storage::TavoStorage::ResetForTests();
        Tavo::Storage::CryptHelper::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// One iteration makes 3 collection queries and 150 collectible queries; their sum is passed to
// DoNotOptimize so that the calls are kept.
void CollectionsSceneInit(benchmark::State& state) {
    World w;
    w.Initialize();
    for (auto _ : state) {
        int total = 0;
        for (auto& collection : w.collections) {
            total += w.controller->GetReceivedCollectibles(*collection);
            for (auto& c : collection->CollectibleConfigs())
                total += w.controller->GetReceivedCollectiblePartsNumber(*c);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(CollectionsSceneInit)->Unit(benchmark::kMillisecond);

void GetNextCollectiblePart(benchmark::State& state) {
    World w;
    w.Initialize();
    for (auto _ : state) benchmark::DoNotOptimize(w.controller->GetNextCollectiblePart(false));
}
BENCHMARK(GetNextCollectiblePart)->Unit(benchmark::kMicrosecond);

}  // namespace
