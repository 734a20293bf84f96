// AudioPlayer::Update with 0, 8 and 64 live entries (looping sounds, so nothing is recycled), and a
// Play followed by the recycle of the finished sound; both print heap allocations per operation.
// A silent backend stands in for the device, so the figures are the player's own.

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/Allocations.h"
#include "engine/app/App.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "services/audio/TavoAudio.h"

namespace {

class SilentBackend final : public Engine::AudioBackend {
public:
    // Reports success so that the player carries on as if the sound had started.
    bool Start(uint64_t, const Engine::AudioClipPtr&, float, bool, float) override { return true; }
    void Stop(uint64_t) override {}
    void Pause(uint64_t) override {}
    void Resume(uint64_t) override {}
    void SetVolume(uint64_t, float) override {}
};

// The app is declared first, so it exists before the constructor body sets the backend and creates
// the object, and it is destroyed after the mixer member.
struct Rig {
    Engine::App app;
    Tavo::Audio::TavoAudio* audio = nullptr;
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>();
    Rig() {
        Engine::AudioSystem::Current().SetBackend(std::make_unique<SilentBackend>());
        mixer->AddGroup("Master");
        auto* go = Engine::GameObject::Create("Audio");
        audio = go->AddComponent<Tavo::Audio::TavoAudio>();
        audio->_fx = mixer->AddGroup("FX");
        audio->_defaultOutput = mixer->master();
        audio->mixer = mixer;
    }
};

void BM_AudioPlayerUpdate(benchmark::State& state) {
    Rig rig;
    auto loop = Engine::AudioClip::Tone("loop", 440, 1, 0.5f, 8000);
    auto& player = rig.audio->Player();
    for (int i = 0; i < state.range(0); ++i) {
        player.Play(loop.get(), loop, rig.audio->_fx);
        // Play adds its entry at the back, so this is the source just started. It must loop before
        // the first Update() below.
        player.entries().back().audioSource->set_loop(true);
    }
    // One pass outside the measurement keeps any first-time work out of the allocation count.
    player.Update();
    uint64_t before = Bench::Allocations();
    for (auto _ : state) player.Update();
    state.counters["allocs/update"] = Bench::AllocationsPerOp(before, state);
    // Shows that the load stayed as asked: Arg(64) should still print 64 after the run.
    state.counters["entries"] = double(player.entries().size());
}
BENCHMARK(BM_AudioPlayerUpdate)->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kNanosecond);

void BM_AudioPlayThenRecycle(benchmark::State& state) {
    Rig rig;
    auto tap = Engine::AudioClip::Tone("tap", 880, 0.1f, 0.5f, 8000);
    auto& player = rig.audio->Player();
    auto cycle = [&] {
        player.Play(tap.get(), tap, rig.audio->_fx);
        // Stopping the source by hand lets the next Update() recycle it at once, without waiting
        // for the tone to play out.
        player.entries().back().audioSource->Stop();
        player.Update();
    };
    for (int i = 0; i < 4; ++i) cycle();  // warm the pool
    // Read after the warm-up, so allocations made by the rig, the clip and the first cycles are
    // not charged to a play.
    uint64_t before = Bench::Allocations();
    for (auto _ : state) cycle();
    state.counters["allocs/play"] = Bench::AllocationsPerOp(before, state);
}
BENCHMARK(BM_AudioPlayThenRecycle)->Unit(benchmark::kNanosecond);

}  // namespace
