/*
 * Runs the list as a rotating queue: Play copies it into a deque, and Update moves the front entry
 * to the back whenever the source is found silent.
 */
#include "services/audio/TavoAudioPlaylist.h"

#include "core/collections/ListExtension.h"
#include "core/extensions/ContainerExtensions.h"
#include "engine/core/Log.h"
#include "services/audio/AudioInfo.h"

namespace Tavo::Audio {

void TavoAudioPlaylist::Awake() {
    auto* source = Tavo::Core::SceneObjectExtension::GetOrAddComponent<Engine::AudioSource>(gameObject());
    source->playOnAwake = false;
    _audioSource = source;
}

void TavoAudioPlaylist::Start() {
    if (_playOnStart) Play();
}

void TavoAudioPlaylist::Play() {
    // Shuffling a copy leaves the designer's list in its own order.
    std::vector<std::shared_ptr<AudioConfig>> order = _audioConfigs;
    if (_shuffle) Tavo::Core::Collections::ListExtension::Shuffle(order);
    _playlist.emplace(order.begin(), order.end());
}

void TavoAudioPlaylist::Stop() {
    if (Engine::AudioSource* source = _audioSource.get()) source->Stop();
    _playlist.reset();
}

void TavoAudioPlaylist::Update() {
    Engine::AudioSource* source = _audioSource.get();
    if (!source || source->isPlaying() || !_playlist || _playlist->empty()) return;
    std::shared_ptr<AudioConfig> config = _playlist->front();
    _playlist->pop_front();
    // Requeued before the null check, so a missing entry keeps its place and costs one silent
    // frame per round.
    _playlist->push_back(config);
    if (!config) {
        if (!_reportedMissingEntry)
            Engine::Log::Error(
                "[TavoAudioPlaylist] " + name() + ": a track of _audioConfigs is missing; skipped", this);
        _reportedMissingEntry = true;
        return;
    }
    AudioInfo info(*config);
    info.SetupAudioSource(*source, nullptr);
    // Must follow the setup: a looping track would never fall silent, and Update would never
    // advance.
    source->set_loop(false);
    source->Play();
}

}  // namespace Tavo::Audio
