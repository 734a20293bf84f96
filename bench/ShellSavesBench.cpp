// SaveAll of the game's three records with a progress record of about 40 KB (400 collectible
// parts, 60 blocks, 50 custom entries): JSON, DES-CBC, Base64 and an atomic write with fsync, x3.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/app/App.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/StorageSettings.h"
#include "services/storage/TavoStorage.h"
#include "shell/saves/SavesController.h"

namespace {

using namespace Tavo::Storage;

// Fills one progress record through the saves controller, then times SaveAll on it again and again
// without changing the data between calls. Paths, encryption and storage are set up before the app
// exists, and they are reset only after the inner block has destroyed it.
void SaveAll(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("pigmo_bench_saves_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine::Platform::SetPersistentDataPath(dir);
    CryptHelper::Initialize(StorageSettings::LoadFile(StorageSettings::DefaultPath()), "5eed1234abcdef00");
    TavoStorage::ResetForTests();
    {
        Engine::App app;
        auto* saves =
            Engine::GameObject::Create("Saves")->AddComponent<Pigmo::Controllers::Saves::SavesController>();
        auto progress = saves->GetProgressData();
        for (int i = 0; i < 400; ++i) {
            // Eight parts per collectible, so 400 entries cover 50 collectibles; i = 17 becomes
            // Collectible_2_Part2.
            progress->collectiblePartsData.emplace_back("Collectible_" + std::to_string(i / 8) + "_Part" +
                                                        std::to_string(i % 8 + 1));
            // Every third part is attached, 134 of the 400.
            progress->collectiblePartsData.back().isAttached = i % 3 == 0;
        }
        for (int i = 0; i < 60; ++i)
            progress->minigamesData.emplace_back("minigames.block." + std::to_string(i));
        // The notes alone add 50 x 400 = 20,000 characters, about half of the record; the letter
        // changes with i, so i = 27 is filled with b.
        for (int i = 0; i < 50; ++i)
            progress->customMinigamesData.emplace_back(
                "minigame.custom." + std::to_string(i),
                R"({"colors":[1,2,3,4,5,6,7,8],"brush":"round","size":)" + std::to_string(i) +
                    R"(,"notes":")" + std::string(400, char('a' + i % 26)) + "\"}");
        for (auto _ : state) saves->SaveAll();
        // Serialized once more after the loop, so measuring the size costs no measured time.
        state.counters["progressJsonBytes"] = double(ToJsonText(*progress).size());
    }
    TavoStorage::ResetForTests();
    CryptHelper::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(SaveAll)->Unit(benchmark::kMillisecond);

}  // namespace
