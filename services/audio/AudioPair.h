#pragma once
// One listed sound of a player: its key (compared by identity), the pooled source playing it and,
// for an awaitable play, the completion source its awaiter waits on. Terminating that awaiter
// stops the source (the player recycles the entry at its next update). A value record: copies
// share the completion source.

#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Tavo::Audio {

class AudioPair {
public:
    AudioPair(const void* key, Engine::AudioSource* audioSource, bool awaitable);

    Engine::Ref<Engine::AudioSource> audioSource;
    Core::Asyncs::PromiseCompletionSource<> CompletionSource;

    // Activates or deactivates the source's object; deactivating also completes the awaited play
    // (its routines resume inside this call) and drops the completion source.
    void SetActive(bool value);
    // Stops the source; run when the awaited play is terminated.
    void CompletionSourceOnTerminate() const;
    // Detaches CompletionSourceOnTerminate from the completion source.
    void ClearCallbacks();
    bool IsKey(const void* key) const { return _key == key; }
    const void* key() const { return _key; }
    void Pause() const;
    void Resume() const;
    bool IsPlaying() const;
    // The group actually set on the source (null when it has none or is gone).
    Engine::AudioMixerGroup* Output() const;

private:
    const void* _key;
    Engine::EventConnection _terminateConnection;
};

}  // namespace Tavo::Audio
