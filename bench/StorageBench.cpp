// Saving and loading one user-model record of each kind (small settings, user info, a large
// progress record of about 40 KB) through the default file storage, the legacy-key fallback on
// load, and raw DES throughput.

#include <filesystem>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/TavoStorage.h"
#include "services/storage/TavoUserModel.h"
#include "services/storage/UserInfo.h"

namespace {

using namespace Tavo::Storage;

// Its defaults are saved as they stand, so the record stays very small and the fixed cost of one
// file round trip dominates the timing.
struct BenchSettings {
    bool enableSounds = true;
    std::string age;
    bool useLettersPronounceSound = false;
    TAVO_RECORD(BenchSettings, enableSounds, age, useLettersPronounceSound)
};

struct BenchPart {
    std::string id;
    int count = 0;
    bool attached = false;
    TAVO_RECORD(BenchPart, id, count, attached)
};

struct BenchCustom {
    std::string key;
    std::string value;
    TAVO_RECORD(BenchCustom, key, value)
};

// Mixes nested records with a plain string list, so serialisation has to walk both kinds of
// vector.
struct BenchProgress {
    std::vector<BenchPart> collectibleParts;
    std::vector<std::string> finishedBlocks;
    std::vector<BenchCustom> customData;
    bool emptyCollectibleReceived = true;
    TAVO_RECORD(BenchProgress, collectibleParts, finishedBlocks, customData, emptyCollectibleReceived)
};

// Fills the record from loop counters alone, without random data, so each run measures the same
// bytes and results can be compared. The custom values alone hold 50 x 200 = 10,000 characters.
BenchProgress BigProgress() {
    BenchProgress p;
    // Counts cycle through 0 to 6 and the flag alternates: i = 8 gives count 1 and attached true.
    for (int i = 0; i < 300; ++i)
        p.collectibleParts.push_back({"collectible_part_" + std::to_string(i), i % 7, i % 2 == 0});
    for (int i = 0; i < 100; ++i) p.finishedBlocks.push_back("minigames_block_" + std::to_string(i));
    // Each value is one letter repeated 200 times, and the letters wrap after z: i = 27 gives 27 %
    // 26 = 1, so b.
    for (int i = 0; i < 50; ++i)
        p.customData.push_back({"custom_" + std::to_string(i), std::string(200, char('a' + i % 26))});
    return p;
}

// A data folder of the benchmark's own, and the shipped keys.
struct Setup {
    std::filesystem::path dir;
    Setup() {
        // The process id keeps two runs at the same time out of each other's folder, which matters
        // because the destructor deletes the whole folder.
        dir = std::filesystem::temp_directory_path() / ("pigmo_bench_storage_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Engine::Platform::SetPersistentDataPath(dir);
        CryptHelper::Initialize(StorageSettings::LoadFile(StorageSettings::DefaultPath()),
                                "5eed1234abcdef00");
        TavoStorage::ResetForTests();
    }
    ~Setup() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Times only model.Save(). Setup is declared before the model, so the folder and keys are ready
// when the model is built, and the folder is removed only after the model is destroyed.
template <class T>
void Save(benchmark::State& state, T record) {
    Setup setup;
    TavoUserModel<T> model(std::move(record));
    for (auto _ : state) model.Save();
    // Measured after the loop, so this extra serialisation is not timed. It is the plain JSON
    // size, before encryption.
    state.counters["jsonBytes"] = double(ToJsonText(*model.userData()).size());
}

// Writes the file itself instead of calling Save, because that lets it choose the key. With
// legacyKey true the text is encrypted under the legacy key, so the timed Load has to take the
// fallback path.
template <class T>
void Load(benchmark::State& state, T record, bool legacyKey) {
    Setup setup;
    TavoUserModel<T> model(std::move(record));
    auto json = ToJsonText(*model.userData());
    auto text =
        legacyKey ? CryptHelper::Encrypt(json, CryptHelper::legacyBytesKey()) : CryptHelper::Encrypt(json);
    // The name comes from the model, so Load finds this file in the folder that Setup made the
    // data path.
    Engine::Files::WriteAllText(setup.dir / model.fileName(), text);
    for (auto _ : state) model.Load();
    // The length of the encrypted text, unlike jsonBytes in Save, which counts plain JSON.
    state.counters["fileBytes"] = double(text.size());
}

void BM_StorageSaveSettings(benchmark::State& s) { Save(s, BenchSettings{}); }
void BM_StorageLoadSettings(benchmark::State& s) { Load(s, BenchSettings{}, false); }
void BM_StorageSaveUserInfo(benchmark::State& s) { Save(s, UserInfo{"id", "stats", "a@b.c", "hello"}); }
void BM_StorageLoadUserInfo(benchmark::State& s) {
    Load(s, UserInfo{"id", "stats", "a@b.c", "hello"}, false);
}
void BM_StorageSaveBigProgress(benchmark::State& s) { Save(s, BigProgress()); }
void BM_StorageLoadBigProgress(benchmark::State& s) { Load(s, BigProgress(), false); }
// Uses the same record as BM_StorageLoadBigProgress, so the difference between the two times is
// the cost of the fallback.
void BM_StorageLoadBigProgressLegacyKey(benchmark::State& s) { Load(s, BigProgress(), true); }
BENCHMARK(BM_StorageSaveSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageLoadSettings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageSaveUserInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageLoadUserInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageSaveBigProgress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageLoadBigProgress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StorageLoadBigProgressLegacyKey)->Unit(benchmark::kMicrosecond);

// The save split: JSON only, and encryption only, for the big record.
void BM_StorageSerializeBigProgress(benchmark::State& state) {
    // Built once outside the loop, so only ToJsonText is timed. No Setup is needed, as no file or
    // key is touched.
    auto p = BigProgress();
    for (auto _ : state) benchmark::DoNotOptimize(ToJsonText(p));
}
BENCHMARK(BM_StorageSerializeBigProgress)->Unit(benchmark::kMicrosecond);

void BM_StorageDesEncrypt(benchmark::State& state) {
    Setup setup;
    std::string text(size_t(state.range(0)), 'x');
    auto key = CryptHelper::stdRuntimeBytesKey();
    for (auto _ : state) benchmark::DoNotOptimize(CryptHelper::Encrypt(text, key));
    // Counts plain text bytes, so the library can print throughput: each iteration adds 40 << 10 =
    // 40,960.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_StorageDesEncrypt)->Arg(40 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
