#pragma once
// Plays a list of sounds one after the other, endlessly, on the audio source of its own object.
// Play builds a new running order (shuffled once when `_shuffle` is set) without cutting the track
// that is playing; every frame in which the source is silent the next track starts, looping
// switched off, and goes back to the end of the order. Stop silences the source and drops the
// order. Missing entries are skipped (logged once per component).

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "services/audio/AudioConfig.h"

namespace Tavo::Audio {

class TavoAudioPlaylist : public Engine::Component {
public:
    std::vector<std::shared_ptr<AudioConfig>> _audioConfigs;
    bool _playOnStart = false;
    bool _shuffle = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Play();
    void Stop();

    Engine::AudioSource* audioSource() const { return _audioSource.get(); }
    // The running order, next track first; none while stopped.
    const std::optional<std::deque<std::shared_ptr<AudioConfig>>>& playlist() const { return _playlist; }

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
    std::optional<std::deque<std::shared_ptr<AudioConfig>>> _playlist;
    bool _reportedMissingEntry = false;
};

}  // namespace Tavo::Audio
