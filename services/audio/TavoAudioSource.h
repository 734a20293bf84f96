#pragma once
// Plays one configured sound on the audio source of its own object, without the game's sound
// player: Play replaces what the source plays (looping when the description says so),
// PlayOneShot layers one copy over it, Stop silences the source. The paint controllers set
// `audioConfig` to the tool's sound before each continuous stroke. The source is taken or added
// when the component wakes; before that, plays do nothing. A missing description plays nothing
// and is logged once per component.

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "services/audio/AudioConfig.h"
#include "services/audio/AudioInfo.h"

namespace Tavo::Audio {

class TavoAudioSource : public Engine::Component {
public:
    std::shared_ptr<AudioConfig> audioConfig;
    bool _playOnStart = false;

    void Awake() override;
    void Start() override;

    void Play();
    void PlayOneShot();
    void Stop();

    Engine::AudioSource* audioSource() const { return _audioSource.get(); }

private:
    // The source, or null when there is none or nothing to play (logged once).
    Engine::AudioSource* Prepare();

    AudioInfo _audioInfo;
    Engine::Ref<Engine::AudioSource> _audioSource;
    bool _reportedMissingConfig = false;
};

}  // namespace Tavo::Audio
