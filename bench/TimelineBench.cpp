// Per-frame costs of the core schedulers: a timeline step over 1,000 pending entries none of
// which is due, and a planner pass over 100 chains waiting on timers.

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "core/asyncs/Planner.h"
#include "core/asyncs/Timeline.h"
#include "engine/app/App.h"

namespace {

using namespace Tavo::Core::Asyncs;

void BM_TimelineStep1000Idle(benchmark::State& state) {
    Engine::App app;
    Internal::TimelineInternal clock;
    for (int i = 0; i < 1000; ++i)
        (void)clock.Post(TimeMode::Scaled, CurrentTime::FromSeconds(1e6f),
                         std::make_shared<Internal::TimelineEntryVoid>([] {}));
    const CurrentTime delta{1, 1092, 1092};
    uint64_t before = Bench::Allocations();
    for (auto _ : state) clock.Update(delta);
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    state.counters["entries"] = double(clock.PendingCount());
}
BENCHMARK(BM_TimelineStep1000Idle);

void BM_PlannerPass100Chains(benchmark::State& state) {
    Engine::App app;
    app.RunFrame(1.0f / 60);  // a frame delta for the timers to read
    for (int i = 0; i < 100; ++i) Planner::Chain().AddTimeout(1e9f).AddAction([] {});
    auto& context = Planner::Context();
    uint64_t before = Bench::Allocations();
    for (auto _ : state) context.Update();
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    state.counters["chains"] = double(context.chains().size());
}
BENCHMARK(BM_PlannerPass100Chains);

}  // namespace
