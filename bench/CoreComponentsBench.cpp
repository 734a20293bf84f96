#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "core/components/UiFollowers.h"
#include "engine/app/App.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// The per-frame step of 50 particle followers under two nested canvas groups; the lists are
// gathered once when created, so a step only reads them.
void BM_ParticlesTriggerByCanvas50(benchmark::State& state) {
    Engine::App app;
    Engine::Log::SetConsoleEnabled(false);
    auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    auto* outer = Engine::GameObject::Create("outer", canvas->transform());
    outer->AddComponent<Engine::UI::RectTransform>();
    outer->AddComponent<Engine::UI::CanvasGroup>()->set_alpha(0.8f);
    auto* inner = Engine::GameObject::Create("inner", outer->transform());
    inner->AddComponent<Engine::UI::RectTransform>();
    auto* group = inner->AddComponent<Engine::UI::CanvasGroup>();
    std::vector<Tavo::Core::ParticlesTriggerByCanvas*> followers;
    for (int i = 0; i < 50; ++i) {
        auto* fx = Engine::GameObject::Create("fx", inner->transform());
        fx->AddComponent<Engine::ParticleSystem>()->playOnAwake = false;
        followers.push_back(fx->AddComponent<Tavo::Core::ParticlesTriggerByCanvas>());
    }
    // Arg 1: the group crosses the cut-off every step, so every follower also plays or stops
    // its particle system (whose own cost then dominates).
    bool switching = state.range(0) != 0;
    bool flip = false;
    for (auto* f : followers) f->LateUpdate();
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        if (switching) group->set_alpha((flip = !flip) ? 0.9f : 0.1f);
        for (auto* f : followers) f->LateUpdate();
    }
    state.counters["allocs/op"] = Bench::AllocationsPerOp(before, state);
}
BENCHMARK(BM_ParticlesTriggerByCanvas50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
