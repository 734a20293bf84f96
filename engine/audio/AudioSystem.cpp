/*
 * Finds or creates the app's audio system and drives all playback from one frame hook. Sources
 * register themselves as raw pointers and must unregister before they die; mixers are held weakly
 * and only while a transition runs.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
struct AudioSystemRef {
    Ref<AudioSystem> system;
};
}  // namespace

AudioSystem::AudioSystem(App& app) : _app(&app), _backend(std::make_unique<NullAudioBackend>()) {
    _hook = app.AddPhaseHook(
        FramePhase::Time, [this] { Step(_app->time().unscaledDeltaTime); }, HookOrder::Audio);
}

AudioSystem::~AudioSystem() {
    if (App::TryCurrent() == _app) _app->RemovePhaseHook(FramePhase::Time, _hook);
    // Sources that outlive the system then see a null handle and skip their stop and unregister
    // calls.
    for (auto* s : _sources) s->_system.reset();
}

AudioSystem& AudioSystem::Current() {
    App& app = App::Current();
    auto& ref = app.System<AudioSystemRef>([] { return std::make_shared<AudioSystemRef>(); })->system;
    // The handle reads null on first use or after the holder was destroyed; either way a new
    // system is made.
    if (AudioSystem* s = ref.get()) return *s;
    GameObject* holder = GameObject::Create("Audio");
    DontDestroyOnLoad(holder);
    ref = holder->AddComponent<AudioSystem>(app);
    return *ref;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Stop goes through the current backend, so it must run before the swap.
    for (auto* s : _sources) s->Stop();
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Register(AudioSource* source) { _sources.push_back(source); }
void AudioSystem::Unregister(AudioSource* source) { std::erase(_sources, source); }

void AudioSystem::Track(const AudioMixerPtr& mixer) {
    for (auto& w : _mixers)
        if (w.lock() == mixer) return;
    _mixers.push_back(mixer);
}

void AudioSystem::Step(float dt) {
    _backend->Update();
    // Mixers move before the sources, whose Step then sends this frame's group volumes.
    for (auto& w : _mixers)
        if (auto m = w.lock()) m->Step(dt);
    std::erase_if(_mixers, [](const std::weak_ptr<AudioMixer>& w) {
        auto m = w.lock();
        return !m || !m->InTransition();
    });
    for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->Step(dt);
}

}  // namespace Engine
