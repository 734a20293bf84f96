// The painter on a 2048 x 2048 canvas clipped to a real picture's regions: stamp dabs by radius
// and form (the peer figures are in DabBench.cpp), region fills, snapshot beside memcpy, undo of
// a stroke and of a clear, a whole painting frame replaying the recorded test stroke, capture,
// PNG encode beside libpng at zlib level 6 (wall and whole-process CPU time, both file sizes) and
// decode, and what a level's canvases, region map and images cost in memory.

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "coloring/painter/CanvasRing.h"
#include "coloring/painter/PaintShaders.h"
#include "coloring/painter/PainterRig.h"
#include "coloring/painter/PictureCodec.h"
#include "coloring/painter/RegionMap.h"
#include "engine/app/App.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Pigmo::Minigames::Coloring;
using namespace Engine;

constexpr int kSide = 2048;

const TextureRLEAsset& Fish() {
    static TextureRLEAsset asset = TextureRLEAsset::Load(std::filesystem::path(PIGMO_BENCH_DATA_DIR) /
                                                         "content/coloring/fillmaps/Fish.json");
    return asset;
}

// The picture's region map and its largest region.
struct Regions {
    RegionMapPtr map;
    uint8_t id = 0;
};
const Regions& FishRegions() {
    static Regions r = [] {
        Regions out;
        auto [outline, colorMap] = Fish().CreateColoringTextures();
        out.map = RegionMap::FromColorMap(*colorMap, kSide, kSide);
        std::vector<int64_t> count(256);
        for (size_t i = 0; i < out.map->byteSize(); ++i) ++count[out.map->data()[i]];
        for (int id = 1; id < 256; ++id)
            if (count[size_t(id)] > count[out.id]) out.id = uint8_t(id);
        return out;
    }();
    return r;
}

TexturePtr SoftBrush(int size) {
    auto t = Texture::Create(size, size, TextureFormat::Alpha8, "Brush");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = std::clamp((1.0f - std::hypot(x + 0.5f - r, y + 0.5f - r) / r) / 0.35f, 0.0f, 1.0f);
            t->row(y)[x] = uint8_t(a * 255);
        }
    return t;
}

TexturePtr Pattern() {
    auto t = Texture::Create(64, 64, TextureFormat::RGBA32, "Pattern");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel32(x, y,
                          ((x + y) / 8) % 2 ? Color32{255, 120, 170, 255} : Color32{255, 230, 120, 200});
    return t;
}

// Forms: 0 plain, 1 pattern, 2 paper, 3 rotated, 4 erase.
enum Form { Plain, PatternForm, Paper, Rotated, Erase };

// One dab of `radius` canvas pixels: the brush quad (its side the disc's diameter) drawn through
// the stamp kernel into a pass whose mask set the clip.
void DrawDab(RenderPass& pass, const Material& m, const MaterialPropertyBlock& block, float cx, float cy,
             float radius, float angle) {
    float c = std::cos(angle), s = std::sin(angle), h = radius;
    Vector2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    RasterVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{cx + corners[i].x * c - corners[i].y * s, cy + corners[i].x * s + corners[i].y * c},
                uv[i],
                Color(0.3f, 0.6f, 1, 1)};
    DrawState st;
    st.material = &m;
    st.block = &block;
    pass.DrawConvex(v, 4, st);
}

// The forms of a dab along a path inside the picture's largest region (how much of each disc
// the region clips away varies along it; DabBench.cpp has the peer figures at a fixed third).
void BM_StampDab(benchmark::State& state) {
    RegisterPaintShaders();
    const int radius = int(state.range(0));
    const Form form = Form(state.range(1));
    const Regions& regions = FishRegions();
    auto canvas = RenderTexture::Create(kSide, kSide, 0, "Canvas");
    canvas->Fill({255, 255, 255, 0});
    auto mask = Material::Create("Paint/Mask");
    mask->SetTexture("_RegionMap", regions.map);
    mask->SetFloat("_ClipPos", float(regions.id) / 255.0f);
    auto stamp = Material::Create(form == Erase ? "Paint/Erase" : "Paint/Stamp");
    if (form == PatternForm) {
        stamp->SetTexture("_PatternTex", Pattern());
        stamp->SetTextureScale("_PatternTex", {8, 8});
    }
    if (form == Paper) {
        auto paper = Texture::Create(256, 256, TextureFormat::RGBA32, "Paper");
        for (int i = 0; i < 256 * 256; ++i)
            paper->data()[size_t(i) * 4 + 3] = uint8_t(190 + (i * 7919) % 66),
                                          paper->data()[size_t(i) * 4] = paper->data()[size_t(i) * 4 + 1] =
                                              paper->data()[size_t(i) * 4 + 2] = 255;
        stamp->SetTexture("_PaperTex", paper);
    }
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", SoftBrush(128));
    RenderPass pass(*canvas, nullptr, Matrix4x4::identity());
    DrawState ms;
    ms.material = mask.get();
    RasterVertex none[4] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{1, 1}, {}, {}}, {{0, 1}, {}, {}}};
    pass.DrawConvex(none, 4, ms);
    const RectInt box = regions.map->Box(regions.id);
    int i = 0;
    for (auto _ : state) {
        float t = float(i++ % 997) / 997.0f;
        float cx = float(box.x) + float(box.width) * (0.2f + 0.6f * t),
              cy = float(box.y) + float(box.height) * (0.5f + 0.2f * std::sin(t * 40));
        DrawDab(pass, *stamp, block, cx, cy, float(radius), form == Rotated ? float(i % 360) * 0.0174533f : 0.0f);
    }
    benchmark::DoNotOptimize(canvas->data());
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["dabs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StampDab)
    ->ArgsProduct({{16, 32, 64, 128}, {Plain, PatternForm, Paper, Rotated, Erase}})
    ->ArgNames({"radius", "form"})
    ->Unit(benchmark::kMicrosecond);

// A square region of `pct` of the canvas, filled by one opaque tiled stamp over the whole area.
void BM_RegionFill(benchmark::State& state) {
    RegisterPaintShaders();
    const int pct = int(state.range(0));
    const bool pattern = state.range(1) != 0;
    auto map = std::make_shared<RegionMap>(kSide, kSide);
    std::memset(map->data(), 10, map->byteSize());
    int side = int(std::lround(kSide * std::sqrt(pct / 100.0)));
    int off = (kSide - side) / 2;
    for (int y = off; y < off + side; ++y) std::memset(map->row(y) + off, 200, size_t(side));
    map->UpdateBoxes();
    auto canvas = RenderTexture::Create(kSide, kSide, 0, "Canvas");
    canvas->Fill({255, 255, 255, 0});
    auto mask = Material::Create("Paint/Mask");
    mask->SetTexture("_RegionMap", map);
    mask->SetFloat("_ClipPos", 200.0f / 255.0f);
    auto stamp = Material::Create("Paint/Stamp");
    if (pattern) {
        stamp->SetTexture("_PatternTex", Pattern());
        stamp->SetTextureScale("_PatternTex", {16, 16});  // a period of 128 canvas px
    }
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex",
                     Texture::FromPixels(4, 4, std::vector<Color32>(16, Color32{255, 255, 255, 255})));
    for (auto _ : state) {
        RenderPass pass(*canvas, nullptr, Matrix4x4::identity());
        DrawState ms;
        ms.material = mask.get();
        RasterVertex none[4] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{1, 1}, {}, {}}, {{0, 1}, {}, {}}};
        pass.DrawConvex(none, 4, ms);
        DrawDab(pass, *stamp, block, kSide / 2.0f, kSide / 2.0f, kSide, 0);
        benchmark::DoNotOptimize(canvas->data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(side) * side);
}
BENCHMARK(BM_RegionFill)
    ->ArgsProduct({{1, 25, 100}, {0, 1}})
    ->ArgNames({"pct", "pattern"})
    ->Unit(benchmark::kMillisecond);

// ---- a whole painter in an app, on the picture, at 2048 x 2048

struct PainterApp {
    App app;
    PaintController* painter = nullptr;
    Tavo::Core::Asyncs::Promise<> run;
    PainterApp() {
        App::BuildScope scope(app);
        Screen::SetResolution(192, 108);  // the screen composite is not the painter's cost
        auto* camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        auto* camera = camGo->AddComponent<Camera>();
        camera->set_orthographicSize(5.4f);
        PainterRigOptions o;
        o.paintSize = {16, 16};  // 128 canvas px a unit either way
        o.textureSize = {kSide, kSide};
        o.previewTextureSize = {512, 512};
        painter = BuildPainterRig(camera, o);
        auto colors = std::make_shared<ColorCollection>();
        colors->_colors = {{1, 0.3f, 0.3f, 1}};
        ToolOptions brush;
        brush._move = true;
        brush._repeatCount = 16;
        brush._brushSprite = Sprite::Create(SoftBrush(128), 128 / 1.0f);  // one unit: 128 px of canvas
        brush.colorCollection = colors;
        painter->_toolOptions = {brush};
        auto level = std::make_shared<ColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(Fish());
        painter->Initialize(level);
        painter->Load("");
        run = painter->Run();
        app.RunFrame(1.0f / 60);
    }
};

std::string WaveStroke() {
    std::ifstream in(std::filesystem::path(PIGMO_BENCH_DATA_DIR) / "tests/coloring/data/strokes/wave.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The scripted wave stroke played to its end.
void PlayStroke(PainterApp& p) {
    auto script = ScriptedInput::Parse(WaveStroke());
    for (double time = 0; !script.finished() || time < script.endTime() + 0.1; time += 1.0 / 60) {
        script.Feed(time, InputQueue::Main(), Screen::width(), Screen::height());
        p.app.RunFrame(1.0f / 60);
    }
}

void BM_FrameStep_Brush(benchmark::State& state) {
    PainterApp p;
    const std::string text = WaveStroke();
    auto script = ScriptedInput::Parse(text);
    double time = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (script.finished() && time > script.endTime() + 0.1) {
            script = ScriptedInput::Parse(text);
            time = 0;
        }
        script.Feed(time, InputQueue::Main(), Screen::width(), Screen::height());
        p.app.RunFrame(1.0f / 60);
        time += 1.0 / 60;
        ++frames;
    }
    state.counters["frames"] = double(frames);
    state.counters["target_ms"] = 2;
}
BENCHMARK(BM_FrameStep_Brush)->Unit(benchmark::kMillisecond);

// The earlier entries keep only the tiles drawn on since the step before, so a snapshot costs
// what was drawn: nothing (0), the wave stroke (1), or the whole canvas after a clear (2).
void BM_TakeSnapshot(benchmark::State& state) {
    PainterApp p;
    const int drawn = int(state.range(0));
    for (auto _ : state) {
        if (drawn) {
            state.PauseTiming();
            if (drawn == 1)
                PlayStroke(p);
            else
                p.painter->Clear(false);
            state.ResumeTiming();
        }
        p.painter->TakeSnapshot();
        benchmark::DoNotOptimize(p.painter->LiveCanvas()->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSide) * kSide * 4);
    state.counters["ring_MiB"] = double(p.painter->Canvases().HeldBytes()) / 1048576;
}
// A fixed count: the untimed drawing between snapshots costs far more than the snapshots.
BENCHMARK(BM_TakeSnapshot)
    ->Name("BM_TakeSnapshot/2048")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("drawn")
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// A level's canvases as it opens: the live one blank, the earlier entries blank tiles.
void BM_CanvasRingCreate(benchmark::State& state) {
    for (auto _ : state) {
        CanvasRing ring;
        ring.Create(int(state.range(0)), kSide, kSide);
        benchmark::DoNotOptimize(ring.Live()->data());
    }
    state.counters["target_ms"] = 16;
}
BENCHMARK(BM_CanvasRingCreate)->Name("BM_CanvasRingCreate/2048")->Arg(4)->ArgName("entries")->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(kSide) * kSide * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Name("BM_MemcpyBaseline/2048")->Unit(benchmark::kMillisecond);

// Timed by hand around Undo alone, after a real change: the wave stroke (0), which snapshots as
// it begins, or a clear of the whole canvas (1) over a painted one.
void BM_Undo(benchmark::State& state) {
    PainterApp p;
    const bool clear = state.range(0) != 0;
    double worst = 0;
    for (auto _ : state) {
        if (clear) {
            PlayStroke(p);
            p.painter->Clear(false);
        } else {
            PlayStroke(p);
        }
        auto t0 = std::chrono::steady_clock::now();
        p.painter->Undo();
        auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        worst = std::max(worst, s);
        state.SetIterationTime(s);
        if (clear) p.painter->Undo();  // the stroke too, so every round starts alike
    }
    state.counters["worst_us"] = worst * 1e6;
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_Undo)
    ->Name("BM_Undo/2048")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("clear")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_Capture(benchmark::State& state) {
    PainterApp p;
    const bool preview = state.range(0) != 0;
    for (auto _ : state) {
        auto image = preview ? p.painter->CopyRenderTextureToTexture2D(p.painter->LiveCanvas(), {16, 16},
                                                                       {512, 512}, true)
                             : p.painter->CopyRenderTextureToTexture2D(p.painter->LiveCanvas(), {16, 16},
                                                                       {kSide, kSide}, false);
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_Capture)->Arg(0)->Arg(1)->ArgName("preview")->Unit(benchmark::kMillisecond);

// A painted canvas: every region of the picture filled with one of a few colors, a few regions
// left blank, as a child's finished picture looks.
const Image& PaintedImage() {
    static Image im = [] {
        const Regions& r = FishRegions();
        static const uint8_t palette[6][4] = {{245, 84, 84, 255},  {255, 178, 64, 255}, {255, 228, 77, 255},
                                              {126, 217, 87, 255}, {64, 196, 222, 255}, {255, 255, 255, 0}};
        Image out(kSide, kSide, 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                std::memcpy(out.row(kSide - 1 - y) + x * 4, palette[r.map->IdAt(x, y) % 6], 4);
        return out;
    }();
    return im;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Per encode: wall time and the CPU time of every thread of the process (the banded encoder
// deflates on several), each also as a ratio to libpng's (mode 0, when it ran first).
void BM_PngEncode(benchmark::State& state) {
    static double libpngWall = 0, libpngCpu = 0;
    const Image& im = PaintedImage();
    const int mode = int(state.range(0));  // 0 libpng level 6; n > 0 ours in n bands
    size_t bytes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ProcessCpuSeconds();
    for (auto _ : state) {
        auto png = mode == 0 ? ImageCodec::EncodePng(im, 6) : PictureCodec::EncodePng(im, mode);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    const double n = double(state.iterations());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
    const double cpu = (ProcessCpuSeconds() - c0) / n;
    if (mode == 0) libpngWall = wall, libpngCpu = cpu;
    state.counters["file_KiB"] = double(bytes) / 1024.0;
    state.counters["wall_ms"] = wall * 1e3;
    state.counters["cpu_ms"] = cpu * 1e3;
    if (mode != 0 && libpngWall > 0) {
        state.counters["wall_x_libpng"] = wall / libpngWall;
        state.counters["cpu_x_libpng"] = cpu / libpngCpu;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSide) * kSide);
}
BENCHMARK(BM_PngEncode)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PngDecode(benchmark::State& state) {
    auto png = PictureCodec::EncodePng(PaintedImage(), 8);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureCodec::DecodePng(png, size_t(kSide) * kSide)->data());
}
BENCHMARK(BM_PngDecode)->Name("BM_PngDecode/2048")->Unit(benchmark::kMillisecond);

int64_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return 0;
}

// What one 2048 x 2048 level holds, part by part, and the resident size of the whole process.
void BM_LevelMemory(benchmark::State& state) {
    for (auto _ : state) {
        PainterApp p;
        // The ring as a level opens, then after a stroke a step for as many steps as it keeps.
        state.counters["ring_MiB"] = double(p.painter->Canvases().HeldBytes()) / 1048576;
        state.counters["ring_as_copies_MiB"] =
            double(p.painter->Canvases().Size()) * kSide * kSide * 4 / 1048576;
        for (int i = 0; i < p.painter->Canvases().Size(); ++i) PlayStroke(p);
        state.counters["ring_painted_MiB"] = double(p.painter->Canvases().HeldBytes()) / 1048576;
        state.counters["regionmap_MiB"] = double(p.painter->Regions()->byteSize()) / 1048576;
        state.counters["outline_MiB"] = double(p.painter->OutlineTexture()->byteSize()) / 1048576;
        state.counters["colormap_MiB"] = double(kSide) * kSide / 1048576;
        state.counters["screen_MiB"] = 1280.0 * 800 * 4 / 1048576;
        state.counters["process_rss_MiB"] = double(ResidentBytes()) / 1048576;
    }
}
BENCHMARK(BM_LevelMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
