/*
 * Ties one playing source to the promise of whoever awaits it. The source is held by a reference
 * that is checked at each use, so the operations tolerate a source destroyed elsewhere.
 * Deactivation is what completes an awaited play, while termination runs the other way and stops
 * the source.
 */
#include "services/audio/AudioPair.h"

#include <utility>

#include "engine/scene/GameObject.h"

namespace Tavo::Audio {

AudioPair::AudioPair(const void* key, Engine::AudioSource* source, bool awaitable)
    : audioSource(source), _key(key) {
    // A fire-and-forget play keeps an empty completion source and no connection.
    if (!awaitable) return;
    CompletionSource = Core::Asyncs::PromiseCompletionSource<>::Create();
    // Bound to a copy of the source handle, not to this record, which moves inside the list.
    _terminateConnection = CompletionSource.terminate().Subscribe([source = audioSource] {
        if (Engine::AudioSource* s = source.get()) s->Stop();
    });
}

void AudioPair::SetActive(bool value) {
    if (Engine::AudioSource* s = audioSource.get()) s->gameObject()->SetActive(value);
    if (value) return;
    // Runs even when the source is gone, so an awaiter is not left waiting for a destroyed object.
    Core::Asyncs::PromiseCompletionSource<>::SafeCompleteAndNull(CompletionSource);
}

void AudioPair::CompletionSourceOnTerminate() const {
    if (Engine::AudioSource* s = audioSource.get()) s->Stop();
}

void AudioPair::ClearCallbacks() {
    if (CompletionSource && _terminateConnection)
        CompletionSource.terminate().Unsubscribe(_terminateConnection);
    // Dropping the connection makes a second call do nothing.
    _terminateConnection = {};
}

void AudioPair::Pause() const {
    if (Engine::AudioSource* s = audioSource.get()) s->Pause();
}

void AudioPair::Resume() const {
    if (Engine::AudioSource* s = audioSource.get()) s->Play();
}

bool AudioPair::IsPlaying() const {
    Engine::AudioSource* s = audioSource.get();
    return s && s->isPlaying();
}

// Read from the source at each call, so a later change of its group counts. A source that is gone
// gives null, just like one without a group.
Engine::AudioMixerGroup* AudioPair::Output() const {
    Engine::AudioSource* s = audioSource.get();
    return s ? s->outputAudioMixerGroup() : nullptr;
}

}  // namespace Tavo::Audio
