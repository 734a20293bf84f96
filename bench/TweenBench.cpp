// Tween step with 1,000 mixed tweens (moves, scales, colors, 2D vectors and sequences), and the
// animator step of 50 animators; both print allocations per step.

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "bench/Names.h"
#include "engine/animation/Animator.h"
#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// Each of the 250 rounds adds a move, a scale, a colour tween and a sequence, which makes the
// 1,000. Each sequence also holds one inner vector tween.
void BM_TweenStep1000Mixed(benchmark::State& state) {
    Engine::App app;
    // Sized up front and not resized later, because the tween callbacks hold references to these
    // vectors and index into them.
    std::vector<Engine::Color> colors(250);
    std::vector<Engine::Vector2> offsets(250);
    for (int i = 0; i < 250; ++i) {
        auto* t = Engine::GameObject::Create("t")->transform();
        Engine::Tweens::Move(t, {10, 0, 0}, 1000)->SetLoops(-1, Engine::LoopType::Yoyo);
        Engine::Tweens::Scale(t, 2, 1000)->SetLoops(-1);
        // The index is captured by value, since the loop variable is gone by the time the tween
        // calls back. No loop count is set here: at 0.016 a step, a duration of 1000 lasts 62,500
        // steps.
        Engine::Tweens::To([&colors, i] { return colors[size_t(i)]; },
                           [&colors, i](Engine::Color c) { colors[size_t(i)] = c; },
                           Engine::Color{1, 0, 0, 1}, 1000);
        auto seq = Engine::Tweens::NewSequence();
        seq->Append(Engine::Tweens::To([&offsets, i] { return offsets[size_t(i)]; },
                                       [&offsets, i](Engine::Vector2 v) { offsets[size_t(i)] = v; },
                                       Engine::Vector2{5, 5}, 1000));
    }
    auto& manager = Engine::TweenManager::Current();
    // One step before counting keeps any first-step setup out of the figures.
    manager.Step(0.016f, 0.016f);
    uint64_t allocs = 0, steps = 0;
    for (auto _ : state) {
        // The counter is read right around Step, so allocations made elsewhere in the loop are
        // left out.
        uint64_t before = Bench::Allocations();
        manager.Step(0.016f, 0.016f);
        allocs += Bench::Allocations() - before;
        ++steps;
    }
    // The fallback to 1 avoids dividing by zero if the loop never ran.
    state.counters["allocs/step"] = double(allocs) / double(steps ? steps : 1);
    state.counters["tweens"] = double(manager.Count());
}
BENCHMARK(BM_TweenStep1000Mixed)->Unit(benchmark::kMicrosecond);

// All 50 animators share one controller with five states and no transitions. Update is called
// directly, so the rest of a frame is not timed.
void BM_AnimatorStep50(benchmark::State& state) {
    Engine::App app;
    auto ctl = std::make_shared<Engine::AnimatorController>();
    Engine::AnimatorLayer layer;
    for (int s = 0; s < 5; ++s) {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->length = 1;
        clip->loop = true;
        for (const char* p : {"localPosition.x", "localPosition.y", "localScale.x", "localScale.y"})
            clip->curves.push_back({"", p, {{{0, 0}, {0.5f, 1}, {1, 0}}}});
        // The event sits at the middle of a one-second looping clip, so it comes up about once in
        // every 62.5 updates of 0.016.
        clip->events.push_back({0.5f, "Tick", "", 0, 0});
        Engine::AnimatorState st;
        st.name = Bench::Name("S", s);
        st.clip = clip;
        layer.states.push_back(st);
    }
    // The layer is copied here, so its states must already be filled in.
    ctl->layers.push_back(layer);
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 50; ++i) {
        auto* a = Engine::GameObject::Create("a")->AddComponent<Engine::Animator>();
        a->set_runtimeAnimatorController(ctl);
        animators.push_back(a);
    }
    for (auto _ : state)
        for (auto* a : animators) a->Update(0.016f);
}
BENCHMARK(BM_AnimatorStep50)->Unit(benchmark::kMicrosecond);

}  // namespace
