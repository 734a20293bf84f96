// Spline geometry: evaluation, nearest-point searches, cubic roots, inside tests and the BSP
// query, each with a brute-force reference beside it where one applies.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "splines/core/BezierCurve.h"
#include "splines/core/CubicPoly.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/frustum/DynamicBspTree.h"
#include "splines/projection/TavoPolyHelper.h"

namespace {

using Engine::Vector3;
using namespace Tavo::Splines::Core;

// Times the spline code on inputs made from fixed seeds, so a fast routine and its brute-force
// partner work on the same data. Most inputs are tables of 1024 entries, built before the loop and
// walked with a mask, which keeps random numbers out of the timing; the culling views use 64
// entries in the same way. Curves and strokes serve the search and projection cases, and BspScene
// serves the tree cases. Table sizes have to remain powers of two, or the masks would skip
// entries.
struct Window {
    float min, max;
};

// A symmetric arch from (0, 0) to (4, 0) whose top is (2, 1.5) at u = 0.5.
const BezierCurve kCurve({0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, 32);

// An S-shaped stroke of `segments` curved FreeBezier segments.
TavoSplineGeometry Stroke(int segments) {
    TavoSplineGeometry g;
    for (int i = 0; i <= segments; ++i) {
        TavoSplinePoint p;
        p.position = {3.0f * float(i), 0, 0};
        p.type = TavoSplinePointType::FreeBezier;
        // The direction flips from point to point, which makes the segments bend to alternate
        // sides. The previous direction is its exact opposite, so the stroke has no corner at the
        // points.
        p.nextDirection = {1, i % 2 ? -1.5f : 1.5f, 0};
        p.prevDirection = -p.nextDirection;
        g.points.push_back(p);
    }
    return g;
}

// A point near the stroke and the amount it was made from; the windowed runs centre their window
// on that amount.
struct Query {
    Vector3 pos;
    float amount;
};
std::vector<Query> StrokeQueries(const TavoSplineGeometry& g) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> amount(0, 1), noise(-0.3f, 0.3f);
    std::vector<Query> q(1024);
    for (Query& x : q) {
        x.amount = amount(rng);
        // The offset of up to 0.3 in x and y moves the point off the stroke, so a search has real
        // work to do and its answer need not be exactly the amount.
        x.pos = g.GetPointInfo(x.amount).position + Vector3{noise(rng), noise(rng), 0};
    }
    return q;
}

// Points from the curve's bounds widened by one unit on each side, so that some lie well away from
// it.
std::vector<Vector3> CurveQueries() {
    std::mt19937 rng(2);
    Engine::Bounds box = kCurve.bounds();
    std::uniform_real_distribution<float> x(box.min().x - 1, box.max().x + 1),
        y(box.min().y - 1, box.max().y + 1);
    std::vector<Vector3> q(1024);
    for (Vector3& p : q) p = {x(rng), y(rng), 0};
    return q;
}

// Dense scan: `samples` evaluations over [lo, hi].
float BruteNearestU(const BezierCurve& c, Vector3 pos, float lo, float hi, int samples) {
    // Squared distances keep the same order as distances and save a square root. The strict
    // comparison below keeps the lowest u on a tie.
    float best = 1e30f, bestU = lo;
    for (int i = 0; i <= samples; ++i) {
        // Both ends are included, so there are samples + 1 evaluations; samples has to be above 0,
        // as it is the divisor.
        float u = lo + (hi - lo) * float(i) / float(samples);
        float d = (c.Position(u) - pos).SqrMagnitude();
        if (d < best) best = d, bestU = u;
    }
    return bestU;
}

// 1024 curve parameters in [0, 1), the same for every run.
std::vector<float> RandomParameters() {
    std::vector<float> us(1024);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    for (float& x : us) x = u(rng);
    return us;
}

void BM_BezierPosition(benchmark::State& state) {
    std::vector<float> us = RandomParameters();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(kCurve.Position(us[i++ & 1023]));
}
BENCHMARK(BM_BezierPosition);

void BM_BezierTangent(benchmark::State& state) {
    std::vector<float> us = RandomParameters();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(kCurve.Tangent(us[i++ & 1023]));
}
BENCHMARK(BM_BezierTangent);

// Evaluations of one search over a window of width w: two per step, each step keeps 3/4.
double SearchEvaluations(float w) {
    int steps = 0;
    // Has to use the same 1e-4 tolerance and factor as the search it describes. A width of 1 takes
    // 33 steps and gives 68 evaluations; a width of 0.1 takes 25 and gives 52.
    for (; w >= 1e-4f; w *= 0.75f) ++steps;
    return 2.0 * steps + 2;
}

// Closest point on one cubic: the search over [0, 1] (range 0) or [0.45, 0.55] (range 1).
void BM_ClosestSearchLoop(benchmark::State& state) {
    auto queries = CurveQueries();
    float lo = state.range(0) ? 0.45f : 0, hi = state.range(0) ? 0.55f : 1;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(kCurve.ClosestSearchLoop(queries[i++ & 1023], lo, hi, 1e-4f));
    // Calculated from the window width, not counted during the run.
    state.counters["evals/call"] = SearchEvaluations(hi - lo);
}
BENCHMARK(BM_ClosestSearchLoop)->ArgName("window")->Arg(0)->Arg(1);

// The reference: a dense scan fine enough for the same 1e-4 parameter resolution.
void BM_ClosestSearchBrute(benchmark::State& state) {
    auto queries = CurveQueries();
    float lo = state.range(0) ? 0.45f : 0, hi = state.range(0) ? 0.55f : 1;
    // About 10,000 samples for the full range and 1,000 for the narrow window, against 68 and 52
    // evaluations in the search.
    int samples = int((hi - lo) / 1e-4f);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BruteNearestU(kCurve, queries[i++ & 1023], lo, hi, samples));
    state.counters["evals/call"] = samples + 1;
}
BENCHMARK(BM_ClosestSearchBrute)->ArgName("window")->Arg(0)->Arg(1);

// Windowed projection as tracing runs it: window [amount - 0.05, amount + 0.05].
void BM_WindowedProjection(benchmark::State& state) {
    TavoSplineGeometry g = Stroke(int(state.range(0)));
    auto queries = StrokeQueries(g);
    BezierCurvesProjection hit;
    size_t i = 0;
    // Read after the stroke and queries are built, so their allocations are not charged to the
    // projections.
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        const Query& q = queries[i++ & 1023];
        // Windows near an end are passed without clamping: an amount of 0.02 gives -0.03 to 0.07.
        benchmark::DoNotOptimize(g.Projection(q.pos, Window{q.amount - 0.05f, q.amount + 0.05f}, hit));
    }
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
}
BENCHMARK(BM_WindowedProjection)->ArgName("segments")->Arg(4)->Arg(8);

// The reference: the window scanned densely, 1e-4 of a segment apart.
void BM_WindowedProjectionBrute(benchmark::State& state) {
    TavoSplineGeometry g = Stroke(int(state.range(0)));
    auto queries = StrokeQueries(g);
    int m = g.SegmentCount();
    size_t i = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ & 1023];
        float lo = q.amount - 0.05f, hi = q.amount + 0.05f;
        // Amounts run over the whole stroke, so the width is multiplied by the segment count to
        // keep the spacing per segment: a window of 0.1 takes about 4,000 samples with 4 segments
        // and 8,000 with 8.
        int samples = int((hi - lo) * float(m) / 1e-4f);
        float best = 1e30f, bestU = lo;
        for (int k = 0; k <= samples; ++k) {
            float u = lo + (hi - lo) * float(k) / float(samples);
            float d = (g.GetPointInfo(u).position - q.pos).SqrMagnitude();
            if (d < best) best = d, bestU = u;
        }
        benchmark::DoNotOptimize(bestU);
    }
}
BENCHMARK(BM_WindowedProjectionBrute)->ArgName("segments")->Arg(4)->Arg(8);

// The same strokes and queries as the windowed runs but with no window, to show what the window
// saves.
void BM_FullProjection(benchmark::State& state) {
    TavoSplineGeometry g = Stroke(int(state.range(0)));
    auto queries = StrokeQueries(g);
    BezierCurvesProjection hit;
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(g.Projection(queries[i++ & 1023].pos, hit));
}
BENCHMARK(BM_FullProjection)->ArgName("segments")->Arg(4)->Arg(8);

// Half the polynomials with one real root, half with three.
void BM_CubicRoots(benchmark::State& state) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> r(-2, 2);
    std::vector<CubicPoly> polys;
    for (int k = 0; k < 1024; ++k) {
        float a = r(rng), b = r(rng), c = r(rng);
        // Coefficients go from the highest power down. Roots 1, 2 and -1 give 1, -2, -1, 2, that
        // is t^3 - 2t^2 - t + 2. In the other branch t^2 + 1 has no real root, which leaves only
        // a.
        if (k % 2)  // three real roots a, b, c
            polys.emplace_back(1, -(a + b + c), a * b + b * c + a * c, -a * b * c);
        else  // (t - a)(t^2 + 1)
            polys.emplace_back(1, -a, 1, -a);
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(polys[i++ & 1023].Roots());
}
BENCHMARK(BM_CubicRoots);

// A closed outline of 16 curves around a circle; scanline inside test.
void BM_IsPointInsideY(benchmark::State& state) {
    int n = int(state.range(0));
    std::vector<BezierCurve> outline;
    const float kPi = 3.14159265f;
    for (int k = 0; k < n; ++k) {
        float a0 = 2 * kPi * float(k) / float(n), a1 = 2 * kPi * float(k + 1) / float(n);
        Vector3 p0{2 * std::cos(a0), 2 * std::sin(a0), 0}, p1{2 * std::cos(a1), 2 * std::sin(a1), 0};
        // The usual handle length for a circular arc, 4/3 tan(angle / 4) times the radius, which
        // is the final 2. With 16 curves each spans 22.5 degrees and h is about 0.263.
        float h = 4.0f / 3 * std::tan((a1 - a0) / 4) * 2;
        // Unit tangents in the direction of travel. The end handle is subtracted from p1 below
        // because it has to point back along the curve.
        Vector3 t0{-std::sin(a0), std::cos(a0), 0}, t1{-std::sin(a1), std::cos(a1), 0};
        outline.emplace_back(p0, p0 + t0 * h, p1 - t1 * h, p1, 8);
    }
    std::mt19937 rng(5);
    // The square is a little larger than the circle of radius 2, so about half of the points fall
    // inside.
    std::uniform_real_distribution<float> c(-2.5f, 2.5f);
    std::vector<Vector3> q(1024);
    for (Vector3& p : q) p = {c(rng), c(rng), 0};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Tavo::Splines::TavoPolyHelper::IsPointInsideY(outline, q[i++ & 1023]));
}
BENCHMARK(BM_IsPointInsideY)->Arg(16);

// ---- BSP culling over 10,000 boxes ----

struct Item : Frustum::IAabb {
    Engine::Bounds box;
    Engine::Bounds bounds() const override { return box; }
};

// The tree holds plain pointers to the items. They are declared before it and so are destroyed
// after it, and each has its own heap block, so its address survives growth of the vector.
struct BspScene {
    std::vector<std::unique_ptr<Item>> items;
    Frustum::Bsp::DynamicBspTree<const Frustum::IAabb*> tree;
    std::vector<Frustum::FrustumWorldPlanes> views;

    explicit BspScene(int count) {
        std::mt19937 rng(6);
        // A view starts between -450 and 350 and is 100 wide, so it ends at 450 at most and stays
        // within the field of box centres.
        std::uniform_real_distribution<float> pos(-500, 500), size(0.5f, 20), win(-450, 350);
        for (int i = 0; i < count; ++i) {
            auto item = std::make_unique<Item>();
            item->box = Engine::Bounds({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)});
            tree.InsertOrUpdate(item.get());
            items.push_back(std::move(item));
        }
        // A view covers a tenth of the field in x and in y, so about 100 of 10,000 box centres
        // fall within its sides.
        for (int k = 0; k < 64; ++k) {  // orthographic views of 100 x 100 units looking down z
            float x = win(rng), y = win(rng);
            Engine::Matrix4x4 proj = Engine::Matrix4x4::Ortho(x, x + 100, y, y + 100, 0, 2000);
            Engine::Matrix4x4 view = Engine::Matrix4x4::TRS({0, 0, -1000}, {}, {1, 1, 1});
            Frustum::FrustumWorldPlanes f;
            Frustum::FrustumPlanesExtension::FromCamera(f, proj * view);
            views.push_back(f);
        }
    }
};

void BM_BspSearch(benchmark::State& state) {
    BspScene scene(int(state.range(0)));
    std::vector<const Frustum::IAabb*> found;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        scene.tree.Search(scene.views[i++ & 63], found);
        total += found.size();
    }
    // The fixed seed gives this and the brute-force run the same scene, so the two figures can be
    // compared. They are means over the iterations, and may differ slightly when the runs stop at
    // different points in the 64 views.
    state.counters["visible/query"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_BspSearch)->Arg(10000);

// The reference: every item's box against the six planes.
void BM_BspSearchBrute(benchmark::State& state) {
    BspScene scene(int(state.range(0)));
    std::vector<const Frustum::IAabb*> found;
    size_t i = 0, total = 0;
    for (auto _ : state) {
        const auto& view = scene.views[i++ & 63];
        // Clearing keeps the capacity, so later queries rarely need to allocate.
        found.clear();
        for (const auto& item : scene.items)
            if (view.IsVisible(item->box)) found.push_back(item.get());
        total += found.size();
    }
    state.counters["visible/query"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_BspSearchBrute)->Arg(10000);

void BM_BspInsertUpdate(benchmark::State& state) {
    BspScene scene(int(state.range(0)));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-5, 5);
    size_t i = 0;
    for (auto _ : state) {
        // The count is an argument and need not be a power of two, hence the remainder instead of
        // a mask.
        Item& item = *scene.items[i++ % scene.items.size()];
        // The box is changed first, because the tree reads the new bounds through the item. Moves
        // add up over the run, so items drift from their starting places, and the time includes
        // the three random draws.
        item.box.center += Vector3{step(rng), step(rng), step(rng)};
        scene.tree.InsertOrUpdate(&item);
    }
}
BENCHMARK(BM_BspInsertUpdate)->Arg(1000);

}  // namespace
