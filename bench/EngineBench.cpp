/*
 * Times a whole engine frame over many updating components, and the raising of an event to 0, 1 or
 * 10 subscribers, where allocations per raise are reported too.
 */
#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "engine/app/App.h"
#include "engine/core/Event.h"

namespace {

class Spinner : public Engine::Component {
public:
    void Update() override {
        transform()->set_localPosition(transform()->localPosition() + Engine::Vector3{1, 0, 0});
    }
};

// One frame of the loop with 1,000 updating components.
void BM_RunFrame1000Components(benchmark::State& state) {
    Engine::App app;
    for (int i = 0; i < 1000; ++i) Engine::GameObject::Create("o")->AddComponent<Spinner>();
    // One frame runs untimed, so any first-frame work stays out of the measured loop.
    app.RunFrame(0.016f);
    for (auto _ : state) app.RunFrame(0.016f);
}
BENCHMARK(BM_RunFrame1000Components);

void BM_EventRaise(benchmark::State& state) {
    Engine::Event<int> e;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) e.Subscribe([&](int v) { sum += v; });
    // Read after subscribing, so allocations made by Subscribe are not charged to Raise.
    uint64_t before = Bench::Allocations();
    for (auto _ : state) e.Raise(1);
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(0)->Arg(1)->Arg(10);

}  // namespace
