// Letter tracing: a drag sweep through a tracing handle, the stroke strip build at several
// lengths (with its heap allocations after warm-up, which must be 0) and one frame of four
// strokes rebuilding their strips. Targets on this machine: BM_DragSweep <= 1 us an event,
// BM_SlicedMeshBuild {4,100} <= 12 us, BM_StrokeFrame <= 50 us.

#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "engine/app/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/SplineSlicedMesh.h"

namespace {

using namespace Tavo::Game::LearnWrite;
using Tavo::Splines::Core::TavoSplinePoint;
using Tavo::Splines::Core::TavoSplinePointType;

// A wave of curved segments along x.
std::vector<TavoSplinePoint> Wave(int segments) {
    // n segments need n + 1 points, two units apart and centred on x = 0: 4 segments give x = -4,
    // -2, 0, 2, 4.
    std::vector<TavoSplinePoint> pts;
    for (int i = 0; i <= segments; ++i) {
        TavoSplinePoint p;
        // The sign flips at every point, so the two handles of a segment lie on the same side of
        // it and neighbouring segments bend in opposite directions.
        float dy = i % 2 ? -1.0f : 1.0f;
        p.position = {float(i) * 2 - float(segments), 0, 0};
        p.nextDirection = {0.7f, dy, 0};
        p.prevDirection = {-0.7f, -dy, 0};
        p.widthLeft = p.widthRight = 1;
        p.type = TavoSplinePointType::FreeBezier;
        pts.push_back(p);
    }
    return pts;
}

// Borders of 24 on each side leave a middle of 64 - 48 = 16 pixels, so the strip has both fixed
// ends and a part to stretch.
Engine::SpritePtr BrushSprite() {
    auto s = Engine::Sprite::Create(Engine::Texture::Create(64, 64), 100);
    s->set_border({24, 24, 24, 24});
    return s;
}

// Replays one finger sweep along a four-segment stroke per iteration, through the same
// ApplyThumbProjection call for every position, and reports the time per position as well as per
// sweep.
void BM_DragSweep(benchmark::State& state) {
    Engine::App app;
    DragPoint* handle = nullptr;
    {
        Engine::App::BuildScope scope(app);  // the handle wakes with its stroke set
        auto* stroke = Engine::GameObject::Create("Stroke")->AddComponent<Tavo::Splines::TavoSpline>();
        stroke->points = Wave(4);
        auto* g = Engine::GameObject::Create("Handle");
        g->AddComponent<DragPointEvents>();
        handle = g->AddComponent<DragPoint>();
        handle->_spline = stroke;
    }
    int heard = 0;
    // Four listeners make the event do real work when it is raised; their shared count is handed
    // to DoNotOptimize at the end so that it is not dropped.
    for (int i = 0; i < 4; ++i) handle->OnUpdateAmount.Subscribe([&heard](float) { ++heard; });
    // 200 finger positions along the stroke, up to 0.2 beside it.
    std::mt19937 rng(1);
    // The generator has a fixed seed, so within one build each run replays the same finger path.
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    std::vector<Engine::Vector3> fingers;
    for (int i = 1; i <= 200; ++i) {
        Engine::Vector3 p = handle->SplineGeometry().GetPointInfo(float(i) / 200).position;
        fingers.push_back(p + Engine::Vector3{noise(rng), noise(rng), 0});
    }
    // The noise may leave the 200th position short of the end, so one more lies 0.3 beyond it
    // along x. That makes 201 events a sweep.
    fingers.push_back(handle->SplineGeometry().GetPointInfo(1).position + Engine::Vector3{0.3f, 0, 0});
    for (auto _ : state) {
        // Returns the handle to the start; without this, every sweep after the first would begin
        // at the end of the stroke.
        handle->UpdateAmount(0);
        for (const auto& f : fingers) handle->ApplyThumbProjection(f, true);
        // Marks the run as failed when the handle stops early, since a stalled sweep could look
        // faster than a complete one.
        if (handle->Amount() < 1) state.SkipWithError("the sweep did not reach the end of the stroke");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(fingers.size()));
    // The rate is millions of events per second, and inverting it gives microseconds per event.
    // For example, 201 events in 100 us are a rate of 2.01, which inverts to about 0.5.
    state.counters["us_per_event"] =
        benchmark::Counter(double(fingers.size()) * double(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A constant printed beside the measurement for comparison; nothing checks it.
    state.counters["target_us"] = 1;
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_DragSweep)->Unit(benchmark::kMicrosecond);

// The first argument is the number of segments and the second is how much of the stroke to build,
// in percent: 50 becomes a finish of 0.5.
void BM_SlicedMeshBuild(benchmark::State& state) {
    Tavo::Splines::Core::TavoSplineGeometry geometry;
    geometry.points = Wave(int(state.range(0)));
    float finish = float(state.range(1)) / 100;
    auto sprite = BrushSprite();
    SplineSlicedMeshBuilder builder;
    SplineMeshCache cache;
    Engine::Mesh mesh;
    for (int i = 0; i < 3; ++i) {  // warm-up: the lists reach their size
        builder.Build(geometry, cache, *sprite, {0, finish}, Engine::Color::white(), 2, 1);
        cache.Apply(mesh);
    }
    // Read after the warm-up, so list growth in those three builds is not counted.
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        builder.Build(geometry, cache, *sprite, {0, finish}, Engine::Color::white(), 2, 1);
        cache.Apply(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    state.counters["vertices"] = double(cache.vertices().size());
    // The list holds three indices for each triangle.
    state.counters["triangles"] = double(cache.triangles().size() / 3);
    // Printed in every row, though it applies only to the row with 4 segments at 100 percent.
    state.counters["target_us_4x100"] = 12;
}
// Rows with 4 segments vary the built part, including an empty one, while the rows at 100 percent
// vary the length.
BENCHMARK(BM_SlicedMeshBuild)
    ->ArgNames({"segments", "finish%"})
    ->Args({1, 100})
    ->Args({4, 0})
    ->Args({4, 50})
    ->Args({4, 100})
    ->Args({8, 100})
    ->Unit(benchmark::kMicrosecond);

// One iteration stands for a frame in which all four strokes rebuild, so both time and allocations
// are per four strips, not per strip.
void BM_StrokeFrame(benchmark::State& state) {
    Engine::App app;
    std::vector<SplineSlicedMesh*> strips;
    auto sprite = BrushSprite();
    for (int i = 0; i < 4; ++i) {
        auto* g = Engine::GameObject::Create("Stroke");
        auto* spline = g->AddComponent<Tavo::Splines::TavoSpline>();
        spline->points = Wave(4);
        g->AddComponent<Engine::MeshFilter>();
        g->AddComponent<Engine::MeshRenderer>();
        auto* strip = g->AddComponent<SplineSlicedMesh>();
        strip->_spline = spline;
        strip->_sprite = sprite;
        strip->_color = Engine::Color::white();
        strips.push_back(strip);
    }
    // An untimed first rebuild keeps one-time list growth out of the allocation count.
    for (auto* s : strips) s->Rebuild();
    uint64_t before = Bench::Allocations();
    for (auto _ : state)
        for (auto* s : strips) s->Rebuild();
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    state.counters["target_us"] = 50;
}
BENCHMARK(BM_StrokeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
