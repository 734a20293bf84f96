// Brush dabs beside their peers at equal work, one dab an iteration on a 2048 x 2048 canvas:
//   - round dabs of radius 16, 64 and 128 (radius in canvas pixels, the disc's, not the quad's
//     side) beside libmypaint's fixed tiled surface (a benchmark-only baseline);
//   - rotated dabs beside pixman's bilinear affine "over" (a benchmark-only baseline).
// Both sides paint the same discs at the same centres, and a third of every disc lies outside
// what may be painted: our region clip is the left half of the canvas, the peer's surface or clip
// rectangle ends at the same column. Each case prints dabs/s, dabs per second of the process's CPU
// time (every thread of it, so a peer's helper threads count, and a busy machine's other work does
// not); ours print the ratio to the peer ("x_libmypaint", "x_pixman": our rate over theirs, from
// the peer's case in the same run or, when it was filtered out, a short run of it measured there
// and then). Run it on one core: OMP_NUM_THREADS=1 taskset -c 2 bench --benchmark_filter=Dab

#include <chrono>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

#include "coloring/painter/CanvasRing.h"
#include "coloring/painter/PaintShaders.h"
#include "coloring/painter/RegionMap.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTexture.h"

namespace {

using namespace Pigmo::Minigames::Coloring;
using namespace Engine;

constexpr int kSide = 2048;
// The clip's right edge: a multiple of libmypaint's 64-pixel tiles, so its surface ends there too.
constexpr int kEdge = 1024;
// A chord at 0.26493 r from the centre cuts off a third of the disc.
constexpr double kThirdChord = 0.26493;
constexpr float kTint[3] = {0.3f, 0.6f, 1.0f};

struct Dab {
    double x, y, angle;
};

// The same centres for every side: a third of each disc past the edge, a random height and
// sub-pixel place, and a random turn for the rotated cases.
const std::vector<Dab>& Dabs(int radius) {
    static std::map<int, std::vector<Dab>> cache;
    auto& out = cache[radius];
    if (out.empty()) {
        std::mt19937 rng(uint32_t(radius) * 7919u);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < 4096; ++i)
            out.push_back({kEdge - kThirdChord * radius + unit(rng) - 0.5,
                           radius + 1 + unit(rng) * (kSide - 2 * radius - 2), unit(rng) * 2 * M_PI});
    }
    return out;
}

// The game's soft brush (128 px, gray, its disc filling the square).
TexturePtr GameBrush() {
    static TexturePtr t = [] {
        std::ifstream in(std::filesystem::path(PIGMO_BENCH_DATA_DIR) / "content/coloring/tools/SoftBrush.png",
                         std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Texture::FromImage(ImageCodec::DecodePng(bytes.data(), bytes.size()), "SoftBrush");
    }();
    return t;
}

// Peer rates from this run, by case.
std::map<std::string, double>& PeerRates() {
    static std::map<std::string, double> rates;
    return rates;
}

// The process's CPU time in seconds.
double CpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// ---- ours

// The game's live canvas (made as a level makes it) with a region map of two halves.
struct OurCanvas {
    CanvasRing ring;
    RenderTexturePtr canvas = [this] {
        ring.Create(1, kSide, kSide);
        return ring.Live();
    }();
    RegionMapPtr map = std::make_shared<RegionMap>(kSide, kSide);
    MaterialPtr mask = Material::Create("Paint/Mask");
    MaterialPtr stamp;
    MaterialPropertyBlock block;
    OurCanvas(bool erase) {
        RegisterPaintShaders();
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) map->row(y)[x] = x < kEdge ? 1 : 2;
        map->UpdateBoxes();
        mask->SetTexture("_RegionMap", map);
        mask->SetFloat("_ClipPos", 1.0f / 255.0f);
        stamp = Material::Create(erase ? "Paint/Erase" : "Paint/Stamp");
        block.SetTexture("_MainTex", GameBrush());
    }
};

void DrawDab(RenderPass& pass, const OurCanvas& c, const Dab& dab, double radius, bool rotated) {
    const float angle = rotated ? float(dab.angle) : 0.0f;
    const float cs = std::cos(angle), sn = std::sin(angle), h = float(radius);
    const float cx = float(dab.x), cy = float(dab.y);
    const Vector2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    RasterVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{cx + corners[i].x * cs - corners[i].y * sn, cy + corners[i].x * sn + corners[i].y * cs},
                uv[i],
                Color(kTint[0], kTint[1], kTint[2], 1)};
    DrawState st;
    st.material = c.stamp.get();
    st.block = &c.block;
    pass.DrawConvex(v, 4, st);
}

// `count` dabs drawn with our kernels; seconds taken.
template <typename Loop>
void RunOurs(benchmark::State& state, int radius, bool rotated, bool erase, Loop&& each) {
    OurCanvas c(erase);
    RenderPass pass(*c.canvas, nullptr, Matrix4x4::identity());
    DrawState ms;
    ms.material = c.mask.get();
    RasterVertex none[4] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{1, 1}, {}, {}}, {{0, 1}, {}, {}}};
    pass.DrawConvex(none, 4, ms);
    const auto& dabs = Dabs(radius);
    size_t i = 0;
    each([&] { DrawDab(pass, c, dabs[i++ % dabs.size()], radius, rotated); });
    benchmark::DoNotOptimize(c.canvas->data());
    (void)state;
}

// ---- libmypaint: its surface ends at the clip's edge

struct MyPaint {
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kEdge, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    ~MyPaint() { mypaint_surface_unref(surface); }
    void Draw(const Dab& d, double radius) {
        mypaint_surface_begin_atomic(surface);
        // opaque 1, hardness 0.65 (about the game brush's ramp), no eraser, round, unlocked
        mypaint_surface_draw_dab(surface, float(d.x), float(d.y), float(radius), kTint[0], kTint[1], kTint[2],
                                 1.0f, 0.65f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
    }
};

double MeasureMyPaint(int radius, double seconds) {
    MyPaint mp;
    const auto& dabs = Dabs(radius);
    size_t n = 0;
    const double t0 = CpuNow();
    double t1 = t0;
    while (t1 - t0 < seconds) {
        for (int k = 0; k < 16; ++k) mp.Draw(dabs[n++ % dabs.size()], radius);
        t1 = CpuNow();
    }
    return double(n) / (t1 - t0);
}

void BM_Dab_LibMyPaint(benchmark::State& state) {
    const int radius = int(state.range(0));
    MyPaint mp;
    const auto& dabs = Dabs(radius);
    size_t i = 0;
    const double t0 = CpuNow();
    for (auto _ : state) mp.Draw(dabs[i++ % dabs.size()], radius);
    const double rate = double(state.iterations()) / (CpuNow() - t0);
    PeerRates()["mypaint/" + std::to_string(radius)] = rate;
    state.counters["dabs/s"] = rate;
}

void BM_Dab_Ours(benchmark::State& state) {
    const int radius = int(state.range(0));
    double rate = 0;
    RunOurs(state, radius, false, false, [&](auto&& draw) {
        const double t0 = CpuNow();
        for (auto _ : state) draw();
        rate = double(state.iterations()) / (CpuNow() - t0);
    });
    auto& peers = PeerRates();
    const std::string key = "mypaint/" + std::to_string(radius);
    if (!peers.count(key)) peers[key] = MeasureMyPaint(radius, 0.3);
    state.counters["dabs/s"] = rate;
    state.counters["x_libmypaint"] = rate / peers[key];
}

// The same discs erased: no peer, the rate alone.
void BM_Dab_OursErase(benchmark::State& state) {
    const int radius = int(state.range(0));
    double rate = 0;
    RunOurs(state, radius, false, true, [&](auto&& draw) {
        const double t0 = CpuNow();
        for (auto _ : state) draw();
        rate = double(state.iterations()) / (CpuNow() - t0);
    });
    state.counters["dabs/s"] = rate;
}

// ---- pixman: the brush tinted and premultiplied, turned and scaled onto the disc's box, with
// the destination clipped to the left half.

struct Pixman {
    std::vector<uint32_t> dst = std::vector<uint32_t>(size_t(kSide) * kSide, 0x00FFFFFFu);
    std::vector<uint32_t> src;
    pixman_image_t* d = nullptr;
    pixman_image_t* s = nullptr;
    int brush = 0;
    Pixman() {
        const TexturePtr b = GameBrush();
        brush = b->width();
        src.resize(size_t(brush) * size_t(brush));
        for (int y = 0; y < brush; ++y)
            for (int x = 0; x < brush; ++x) {
                const uint32_t a = b->row(brush - 1 - y)[x];
                const auto c = [&](float f) { return uint32_t(std::lround(f * 255) * a / 255); };
                src[size_t(y) * size_t(brush) + size_t(x)] = a << 24 | c(kTint[0]) << 16 | c(kTint[1]) << 8 | c(kTint[2]);
            }
        d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, dst.data(), kSide * 4);
        s = pixman_image_create_bits(PIXMAN_a8r8g8b8, brush, brush, src.data(), brush * 4);
        pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_region32_t clip;
        pixman_region32_init_rect(&clip, 0, 0, kEdge, kSide);
        pixman_image_set_clip_region32(d, &clip);
        pixman_region32_fini(&clip);
    }
    ~Pixman() {
        pixman_image_unref(s);
        pixman_image_unref(d);
    }
    // The disc's box (the brush's content is round, so its box does not turn with it).
    void Draw(const Dab& dab, double radius) {
        const int x0 = int(std::floor(dab.x - radius)), y0 = int(std::floor(dab.y - radius));
        const int side = int(std::ceil(dab.x + radius)) - x0;
        // Destination pixel (relative to the box) to brush texel: about the dab's centre, turned
        // back by the angle and scaled from the disc to the brush.
        const double scale = brush / (2 * radius);
        pixman_transform_t tr;
        pixman_transform_init_identity(&tr);
        pixman_transform_translate(&tr, nullptr, pixman_double_to_fixed(x0 - dab.x),
                                   pixman_double_to_fixed(y0 - dab.y));
        pixman_transform_rotate(&tr, nullptr, pixman_double_to_fixed(std::cos(dab.angle)),
                                pixman_double_to_fixed(-std::sin(dab.angle)));
        pixman_transform_scale(&tr, nullptr, pixman_double_to_fixed(scale), pixman_double_to_fixed(scale));
        pixman_transform_translate(&tr, nullptr, pixman_double_to_fixed(brush / 2.0),
                                   pixman_double_to_fixed(brush / 2.0));
        pixman_image_set_transform(s, &tr);
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, x0, y0, side, side);
    }
};

double MeasurePixman(int radius, double seconds) {
    Pixman px;
    const auto& dabs = Dabs(radius);
    size_t n = 0;
    const double t0 = CpuNow();
    double t1 = t0;
    while (t1 - t0 < seconds) {
        for (int k = 0; k < 16; ++k) px.Draw(dabs[n++ % dabs.size()], radius);
        t1 = CpuNow();
    }
    return double(n) / (t1 - t0);
}

void BM_RotatedDab_Pixman(benchmark::State& state) {
    const int radius = int(state.range(0));
    Pixman px;
    const auto& dabs = Dabs(radius);
    size_t i = 0;
    const double t0 = CpuNow();
    for (auto _ : state) px.Draw(dabs[i++ % dabs.size()], radius);
    const double rate = double(state.iterations()) / (CpuNow() - t0);
    benchmark::DoNotOptimize(px.dst.data());
    PeerRates()["pixman/" + std::to_string(radius)] = rate;
    state.counters["dabs/s"] = rate;
}

void BM_RotatedDab_Ours(benchmark::State& state) {
    const int radius = int(state.range(0));
    double rate = 0;
    RunOurs(state, radius, true, false, [&](auto&& draw) {
        const double t0 = CpuNow();
        for (auto _ : state) draw();
        rate = double(state.iterations()) / (CpuNow() - t0);
    });
    auto& peers = PeerRates();
    const std::string key = "pixman/" + std::to_string(radius);
    if (!peers.count(key)) peers[key] = MeasurePixman(radius, 0.3);
    state.counters["dabs/s"] = rate;
    state.counters["x_pixman"] = rate / peers[key];
}

#define DAB_RADII ->Arg(16)->Arg(64)->Arg(128)->ArgName("radius")->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Dab_LibMyPaint) DAB_RADII;
BENCHMARK(BM_Dab_Ours) DAB_RADII;
BENCHMARK(BM_Dab_OursErase) DAB_RADII;
BENCHMARK(BM_RotatedDab_Pixman) DAB_RADII;
BENCHMARK(BM_RotatedDab_Ours) DAB_RADII;

}  // namespace
