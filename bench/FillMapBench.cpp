// Fill-map load on a 2048x2048 demo picture: RLE64 decode throughput, region labelling by the
// queue fill and by runs (and their ratio), and the ink expansion.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "coloring/fillmap/RLECompression.h"
#include "coloring/fillmap/RegionLabels.h"
#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/core/Log.h"

namespace {

using namespace Pigmo::Minigames::Coloring;

struct Picture {
    TextureRLEAsset asset;
    std::vector<uint8_t> r;   // scaled values
    std::vector<uint8_t> g;   // labels
};

const Picture& Demo() {
    static Picture picture = [] {
        Picture p;
        p.asset = TextureRLEAsset::Load(std::filesystem::path(PIGMO_BENCH_DATA_DIR) / "content/coloring/fillmaps/Fish.json");
        std::vector<uint8_t> values = p.asset.Decompress();
        p.r.resize(values.size());
        for (size_t i = 0; i < values.size(); ++i) p.r[i] = TextureRLEAsset::Scale(values[i], p.asset.BPP());
        p.g.resize(values.size());
        LabelRegionsRuns(p.r.data(), p.asset.Width(), p.asset.Height(), p.g.data());
        return p;
    }();
    return picture;
}

void BM_RleDecode(benchmark::State& state) {
    const Picture& p = Demo();
    std::vector<uint8_t> out(size_t(p.asset.Width()) * p.asset.Height());
    for (auto _ : state) {
        Tavo::Game::Coloring::Core::RLECompression::DecodeRLE64(p.asset.Data(), out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_RleDecode)->Name("BM_RleDecode/2048x2048")->Unit(benchmark::kMillisecond);

template <int (*Label)(const uint8_t*, int, int, uint8_t*)>
void BM_Label(benchmark::State& state) {
    const Picture& p = Demo();
    std::vector<uint8_t> g(p.r.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Label(p.r.data(), p.asset.Width(), p.asset.Height(), g.data()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(g.size()));
}
BENCHMARK(BM_Label<LabelRegionsQueueFill>)->Name("BM_LabelQueueFill/2048x2048")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Label<LabelRegionsRuns>)->Name("BM_LabelRuns/2048x2048")->Unit(benchmark::kMillisecond);

// Both labellings on the same picture each iteration: prints their times and the speed-up.
void BM_LabelSpeedup(benchmark::State& state) {
    const Picture& p = Demo();
    std::vector<uint8_t> g(p.r.size());
    double queueSeconds = 0, runsSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        LabelRegionsQueueFill(p.r.data(), p.asset.Width(), p.asset.Height(), g.data());
        auto t1 = std::chrono::steady_clock::now();
        LabelRegionsRuns(p.r.data(), p.asset.Width(), p.asset.Height(), g.data());
        auto t2 = std::chrono::steady_clock::now();
        queueSeconds += std::chrono::duration<double>(t1 - t0).count();
        runsSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["queue_ms"] = queueSeconds / n * 1000;
    state.counters["runs_ms"] = runsSeconds / n * 1000;
    state.counters["speedup"] = runsSeconds > 0 ? queueSeconds / runsSeconds : 0;
}
BENCHMARK(BM_LabelSpeedup)->Name("BM_LabelSpeedup/2048x2048")->Unit(benchmark::kMillisecond);

template <void (*Expand)(const uint8_t*, int, int, uint8_t*)>
void BM_Expand(benchmark::State& state) {
    const Picture& p = Demo();
    std::vector<uint8_t> a(p.g.size());
    for (auto _ : state) {
        Expand(p.g.data(), p.asset.Width(), p.asset.Height(), a.data());
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}
BENCHMARK(BM_Expand<ExpandRegionsSweeps>)->Name("BM_ExpandSweeps/2048x2048")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand<ExpandRegions>)->Name("BM_Expand/2048x2048")->Unit(benchmark::kMillisecond);

// Decode, outline and color map as a level load builds them.
void BM_ConvertFills(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const Picture& p = Demo();
    std::vector<uint8_t> values = p.asset.Decompress();
    for (auto _ : state) benchmark::DoNotOptimize(p.asset.ConvertFills(values).data());
    Engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ConvertFills)->Name("BM_ConvertFills/2048x2048")->Unit(benchmark::kMillisecond);

}  // namespace
