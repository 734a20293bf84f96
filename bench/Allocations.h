#pragma once
// Heap allocations counted by the benchmark binary's operator new.
// Report them per iteration with: state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state).

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

namespace Bench {
extern std::atomic<uint64_t> g_allocations;
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
inline benchmark::Counter AllocationsPerOp(uint64_t before, const benchmark::State& state) {
    return benchmark::Counter(double(Allocations() - before) /
                              double(state.iterations() ? state.iterations() : 1));
}
}  // namespace Bench
