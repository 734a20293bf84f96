/*
 * Play and PlayOneShot both go through Prepare, which refreshes _audioInfo from the description,
 * so edits to the asset count from the next play.
 */
#include "services/audio/TavoAudioSource.h"

#include "core/extensions/ContainerExtensions.h"
#include "engine/core/Log.h"

namespace Tavo::Audio {

void TavoAudioSource::Awake() {
    auto* source = Tavo::Core::SceneObjectExtension::GetOrAddComponent<Engine::AudioSource>(gameObject());
    // Keeps the source from starting by itself; Start decides through _playOnStart.
    source->playOnAwake = false;
    _audioSource = source;
}

void TavoAudioSource::Start() {
    if (_playOnStart) Play();
}

Engine::AudioSource* TavoAudioSource::Prepare() {
    Engine::AudioSource* source = _audioSource.get();
    if (!source) return nullptr;
    if (!audioConfig) {
        if (!_reportedMissingConfig)
            Engine::Log::Error("[TavoAudioSource] " + name() + ": no audioConfig to play", this);
        _reportedMissingConfig = true;
        return nullptr;
    }
    _audioInfo = AudioInfo(*audioConfig);
    return source;
}

void TavoAudioSource::Play() {
    if (Engine::AudioSource* source = Prepare()) {
        // Setup must come before Play, which starts what the source then holds.
        _audioInfo.SetupAudioSource(*source, nullptr);
        source->Play();
    }
}

void TavoAudioSource::PlayOneShot() {
    // No SetupAudioSource here, since that would change the sound already playing.
    if (Engine::AudioSource* source = Prepare()) _audioInfo.ApplyShot(*source);
}

void TavoAudioSource::Stop() {
    if (Engine::AudioSource* source = _audioSource.get()) source->Stop();
}

}  // namespace Tavo::Audio
