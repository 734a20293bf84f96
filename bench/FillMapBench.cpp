// The fill-map load pipeline at 512, 1024, 2048 and 4096 pixels a side, on a demo picture (Fish)
// and on the stress map (bench/data/StressLineArt.json: about 200 regions, short runs, thin
// wedges), both drawn by the project's line-art renderer and made into fill maps by the maker.
// Each benchmark prints its baseline beside its figure:
//   BM_RleDecode       the block-store decoder's bytes/s, memcpy of the same output and the
//                      straightforward clamped-memset loop
//   BM_Label           run labelling against one read of the map and write of the labels
//                      (memcpy) and against the queue flood fill
//   BM_Expand          the ink expansion levels use, the sweep form and the column-walk form it
//                      replaced (expand_ms, sweeps_ms, columnwalk_ms; ns_per_px shows flatness)
//   BM_LevelLoad       CreateColoringTextures with its breakdown (allocation, decode, outline,
//                      labelling, expansion; what is left is "unexplained") and the Color32 path
//                      it replaced
//   BM_OutlineThumbnail  CreateTexture
//   BM_OpenPicture     the whole road from the asset file to the two textures: read, JSON,
//                      Base64, textures
// Arguments: kind (0 demo, 1 stress) and size.

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/RLECompression.h"
#include "coloring/fillmap/RegionLabels.h"
#include "coloring/fillmap/TextureRLEAsset.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/platform/Files.h"

namespace {

using namespace Pigmo::Minigames::Coloring;
namespace RLE = Tavo::Game::Coloring::Core::RLECompression;
using Clock = std::chrono::steady_clock;

const std::filesystem::path Root = PIGMO_BENCH_DATA_DIR;

struct Map {
    TextureRLEAsset asset;
    std::vector<uint8_t> values;
    std::vector<uint8_t> labels;
    std::filesystem::path file;  // the asset as a file, for the whole road
};

const Map& GetMap(int kind, int size) {
    static std::map<std::pair<int, int>, std::unique_ptr<Map>> cache;
    auto& slot = cache[{kind, size}];
    if (!slot) {
        slot = std::make_unique<Map>();
        const char* source =
            kind == 0 ? "content/coloring/lineart/Fish.json" : "bench/data/StressLineArt.json";
        auto art = nlohmann::json::parse(Engine::Files::ReadAllText(Root / source));
        slot->asset = MakeFillMap(RenderLineArt(art, size), kind == 0 ? "Fish" : "Stress");
        slot->values = slot->asset.Decompress();
        slot->labels.resize(slot->values.size());
        LabelRegionsRuns(slot->values.data(), size, size, slot->labels.data());
        slot->file = std::filesystem::temp_directory_path() /
                     ("pigmo-bench-" + std::to_string(kind) + "-" + std::to_string(size) + ".json");
        slot->asset.Save(slot->file);
    }
    return *slot;
}

// The expansion levels used before the column tables: the same answer, looking down and up
// each column per ink pixel (kept here as a baseline for BM_Expand).
void ExpandRegionsColumnWalk(const uint8_t* g, int width, int height, uint8_t* alpha) {
    constexpr int None = FillExpandDistance + 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = g + size_t(y) * width;
        uint8_t* out = alpha + size_t(y) * width;
        std::memcpy(out, row, size_t(width));
        int x = 0;
        while (x < width) {
            const void* hit = std::memchr(row + x, 0, size_t(width - x));
            if (!hit) break;
            const int x0 = int(static_cast<const uint8_t*>(hit) - row);
            int x1 = x0;
            while (x1 + 1 < width && row[x1 + 1] == 0) ++x1;
            for (int i = x0; i <= x1; ++i) {
                // Along the row only the labelled pixels bounding the ink run can be nearest;
                // left wins a tie with right.
                int d = None;
                uint8_t label = 0;
                if (x0 > 0) d = i - x0 + 1, label = row[x0 - 1];
                if (x1 + 1 < width && x1 + 1 - i < d) d = x1 + 1 - i, label = row[x1 + 1];
                if (d > FillExpandDistance) d = None, label = 0;
                // Below and above win only when strictly nearer, below first.
                const uint8_t* column = g + i;
                for (int k = 1; k < d; ++k) {
                    if (y - k >= 0 && column[size_t(y - k) * width]) {
                        label = column[size_t(y - k) * width];
                        break;
                    }
                    if (y + k < height && column[size_t(y + k) * width]) {
                        label = column[size_t(y + k) * width];
                        break;
                    }
                }
                out[i] = label;
            }
            x = x1 + 1;
        }
    }
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int size : {512, 1024, 2048, 4096}) b->Args({kind, size});
    b->ArgNames({"kind", "size"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_RleDecode(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    const size_t n = m.values.size();
    std::unique_ptr<uint8_t[]> out(new uint8_t[n + RLE::DecodeSlack]);
    std::vector<uint8_t> loop(n);
    double fast = 0, copy = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        RLE::DecodeRLE64Fast(m.asset.Data(), out.get(), n);
        benchmark::DoNotOptimize(out.get());
        auto t1 = Clock::now();
        std::memcpy(loop.data(), m.values.data(), n);
        benchmark::DoNotOptimize(loop.data());
        auto t2 = Clock::now();
        RLE::DecodeRLE64(m.asset.Data(), loop.data(), n);
        benchmark::DoNotOptimize(loop.data());
        auto t3 = Clock::now();
        fast += Seconds(t0, t1), copy += Seconds(t1, t2), plain += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    double it = double(state.iterations()), bytes = double(n) * it;
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["decode_GBps"] = bytes / fast / 1e9;
    state.counters["memcpy_GBps"] = bytes / copy / 1e9;
    state.counters["loop_GBps"] = bytes / plain / 1e9;
    state.counters["vs_memcpy"] = copy / fast;
    state.counters["runs_per_row"] = double(m.asset.Data().size() - 4) / double(state.range(1));
}
BENCHMARK(BM_RleDecode)->Apply(Sizes);

void BM_Label(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    const int side = int(state.range(1));
    std::vector<uint8_t> g(m.values.size());
    double runs = 0, copy = 0, queue = 0;
    int regions = 0;
    const bool withQueue = side <= 2048;  // the flood fill at 4096 adds nothing but waiting
    for (auto _ : state) {
        auto t0 = Clock::now();
        regions = LabelRegionsRuns(m.values.data(), side, side, g.data());
        benchmark::DoNotOptimize(g.data());
        auto t1 = Clock::now();
        std::memcpy(g.data(), m.values.data(), g.size());
        benchmark::DoNotOptimize(g.data());
        auto t2 = Clock::now();
        if (withQueue) LabelRegionsQueueFill(m.values.data(), side, side, g.data());
        auto t3 = Clock::now();
        runs += Seconds(t0, t1), copy += Seconds(t1, t2), queue += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    double it = double(state.iterations());
    state.SetItemsProcessed(int64_t(double(g.size()) * it));
    state.counters["runs_ms"] = runs / it * 1e3;
    state.counters["readwrite_ms"] = copy / it * 1e3;
    state.counters["vs_readwrite"] = runs / copy;
    if (withQueue) state.counters["queue_ms"] = queue / it * 1e3;
    state.counters["regions"] = regions;
}
BENCHMARK(BM_Label)->Apply(Sizes);

void BM_Expand(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    const int side = int(state.range(1));
    std::vector<uint8_t> a(m.labels.size());
    double pixel = 0, sweeps = 0, walk = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ExpandRegions(m.labels.data(), side, side, a.data());
        benchmark::DoNotOptimize(a.data());
        auto t1 = Clock::now();
        ExpandRegionsSweeps(m.labels.data(), side, side, a.data());
        benchmark::DoNotOptimize(a.data());
        auto t2 = Clock::now();
        ExpandRegionsColumnWalk(m.labels.data(), side, side, a.data());
        benchmark::DoNotOptimize(a.data());
        auto t3 = Clock::now();
        pixel += Seconds(t0, t1), sweeps += Seconds(t1, t2), walk += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t0, t1));
    }
    double it = double(state.iterations());
    state.SetItemsProcessed(int64_t(double(a.size()) * it));
    state.counters["expand_ms"] = pixel / it * 1e3;
    state.counters["sweeps_ms"] = sweeps / it * 1e3;
    state.counters["columnwalk_ms"] = walk / it * 1e3;
    state.counters["ns_per_px"] = pixel / it / double(a.size()) * 1e9;
}
BENCHMARK(BM_Expand)->Apply(Sizes);

void BM_LevelLoad(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    const int side = int(state.range(1));
    const size_t n = m.values.size();
    double total = 0, alloc = 0, decode = 0, outline = 0, label = 0, expand = 0, color32 = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto textures = m.asset.CreateColoringTextures();
        benchmark::DoNotOptimize(textures.first.get());
        auto t1 = Clock::now();
        textures = {};
        // The same stages one by one.
        auto s0 = Clock::now();
        auto outlineTex = Engine::Texture::Create(side, side, Engine::TextureFormat::Alpha8);
        auto mapTex = Engine::Texture::Create(side, side, Engine::TextureFormat::Alpha8);
        std::unique_ptr<uint8_t[]> values(new uint8_t[n + RLE::DecodeSlack]);
        std::unique_ptr<uint8_t[]> g(new uint8_t[n]);
        auto s1 = Clock::now();
        RLE::DecodeRLE64Fast(m.asset.Data(), values.get(), n);
        auto s2 = Clock::now();
        m.asset.WriteOutline(values.get(), outlineTex->data());
        auto s3 = Clock::now();
        LabelRegionsRuns(values.get(), side, side, g.get());
        auto s4 = Clock::now();
        ExpandRegions(g.get(), side, side, mapTex->data());
        benchmark::DoNotOptimize(mapTex->data());
        auto s5 = Clock::now();
        // The Color32 road it replaced: value vector, two RGBA images, then the alpha bytes.
        {
            std::vector<uint8_t> v = m.asset.Decompress();
            auto lines = m.asset.Convert(v);
            auto fills = m.asset.ConvertFills(v);
            auto a = Engine::Texture::Create(side, side, Engine::TextureFormat::Alpha8);
            auto b = Engine::Texture::Create(side, side, Engine::TextureFormat::Alpha8);
            for (size_t i = 0; i < n; ++i) a->data()[i] = lines[i].a, b->data()[i] = fills[i].a;
            benchmark::DoNotOptimize(b->data());
        }
        auto s6 = Clock::now();
        total += Seconds(t0, t1), alloc += Seconds(s0, s1), decode += Seconds(s1, s2),
            outline += Seconds(s2, s3);
        label += Seconds(s3, s4), expand += Seconds(s4, s5), color32 += Seconds(s5, s6);
        state.SetIterationTime(Seconds(t0, t1));
    }
    double it = double(state.iterations()) / 1e3;
    state.counters["total_ms"] = total / it;
    state.counters["alloc_ms"] = alloc / it;
    state.counters["decode_ms"] = decode / it;
    state.counters["outline_ms"] = outline / it;
    state.counters["label_ms"] = label / it;
    state.counters["expand_ms"] = expand / it;
    state.counters["unexplained_ms"] = (total - alloc - decode - outline - label - expand) / it;
    state.counters["color32_ms"] = color32 / it;
}
BENCHMARK(BM_LevelLoad)->Apply(Sizes);

void BM_ConvertFills(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(m.asset.ConvertFills(m.values).data());
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
}
BENCHMARK(BM_ConvertFills)->Apply(Sizes);

void BM_OutlineThumbnail(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(m.asset.CreateTexture().get());
        state.SetIterationTime(Seconds(t0, Clock::now()));
    }
}
BENCHMARK(BM_OutlineThumbnail)->Apply(Sizes);

void BM_OpenPicture(benchmark::State& state) {
    const Map& m = GetMap(int(state.range(0)), int(state.range(1)));
    double read = 0, json = 0, fields = 0, textures = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::string text = Engine::Files::ReadAllText(m.file);
        auto t1 = Clock::now();
        auto doc = nlohmann::json::parse(text);
        auto t2 = Clock::now();
        TextureRLEAsset asset = TextureRLEAsset::FromJson(doc, "Picture");  // fields and Base64
        auto t3 = Clock::now();
        auto tex = asset.CreateColoringTextures();
        benchmark::DoNotOptimize(tex.second.get());
        auto t4 = Clock::now();
        read += Seconds(t0, t1), json += Seconds(t1, t2), fields += Seconds(t2, t3),
            textures += Seconds(t3, t4);
        state.SetIterationTime(Seconds(t0, t4));
    }
    double it = double(state.iterations()) / 1e3;
    state.counters["read_ms"] = read / it;
    state.counters["json_ms"] = json / it;
    state.counters["base64_ms"] = fields / it;
    state.counters["textures_ms"] = textures / it;
    state.counters["file_KB"] = double(std::filesystem::file_size(m.file)) / 1024;
}
BENCHMARK(BM_OpenPicture)->Apply(Sizes);

}  // namespace
