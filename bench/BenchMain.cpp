// Benchmarks: each file registers its own cases; this is the shared main and allocation counter.

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "engine/core/Log.h"

namespace Bench {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    Bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// std::stable_sort's buffer comes from the nothrow form; it must pair with the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
