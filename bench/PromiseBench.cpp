// Promise costs: one await-and-resume of a completed and of a pending promise, and starting a
// routine, each with heap allocations per operation.

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/app/App.h"

namespace {

using namespace Tavo::Core::Asyncs;

// The benchmark loop sits inside the routine so that co_await itself is timed. The promise is
// already complete, so the routine never suspends and has finished when the call returns.
Promise<> AwaitCompletedLoop(benchmark::State* state, Promise<int> done, int* sum) {
    for (auto _ : *state) *sum += co_await done;
}

// Completes the current source; the routine resumes and suspends on a fresh one.
Promise<> AwaitPendingLoop(PromiseCompletionSource<>* slot, const bool* stop) {
    while (!*stop) {
        *slot = PromiseCompletionSource<>::Create();
        // The slot already holds the new source when the routine suspends, so the caller's next
        // SetResult completes a fresh promise, not a used one.
        co_await slot->promise();
    }
}

Promise<int> Short(int v) { co_return v + 1; }

void BM_AwaitCompletedPromise(benchmark::State& state) {
    Engine::App app;
    auto done = Promise<int>::Create();
    done.SetResult(1);
    int sum = 0;
    // Counted from after the promise is made; the routine's own start falls inside the count,
    // spread over the iterations.
    uint64_t before = Bench::Allocations();
    auto r = AwaitCompletedLoop(&state, done, &sum);
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AwaitCompletedPromise);

void BM_AwaitPendingPromise(benchmark::State& state) {
    Engine::App app;
    PromiseCompletionSource<> slot;
    bool stop = false;
    // Runs to its first await, which fills the slot before the loop uses it and keeps the start
    // out of the count.
    auto r = AwaitPendingLoop(&slot, &stop);
    uint64_t before = Bench::Allocations();
    for (auto _ : state) slot.SetResult();
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    // Set before the last SetResult, so the resumed routine leaves its loop while the locals it
    // points to still exist.
    stop = true;
    slot.SetResult();
}
BENCHMARK(BM_AwaitPendingPromise);

void BM_StartRoutine(benchmark::State& state) {
    Engine::App app;
    int sum = 0;
    uint64_t before = Bench::Allocations();
    // Short has no await, so its result can be read at once.
    for (auto _ : state) sum += Short(1).GetAwaiter()->GetResult();
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
    state.counters["frame bytes"] = double(RoutineFrames::LastSize());
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StartRoutine);

}  // namespace
