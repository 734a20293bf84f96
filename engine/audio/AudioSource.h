#pragma once
// A sound player on an object: a clip with volume, loop and an output mixer group, plus one-shots
// layered over it. isPlaying is true from Play or PlayOneShot until every clip on the source has
// ended (engine time), and false while paused. Play on a paused source goes on where it stopped;
// otherwise it starts the clip from its beginning. Stop ends the clip and the one-shots.
// Disabling the source stops it; playOnAwake plays the clip when it is enabled.

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return _clip; }
    void set_clip(AudioClipPtr clip) { _clip = std::move(clip); }
    float volume() const { return _volume; }
    void set_volume(float v);
    bool loop() const { return _loop; }
    void set_loop(bool loop);
    AudioMixerGroup* outputAudioMixerGroup() const { return _group; }
    void set_outputAudioMixerGroup(AudioMixerGroup* group);
    bool playOnAwake = true;

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return !_paused && (_main || !_oneShots.empty()); }
    // Play position of the clip in seconds (0 when it is not playing).
    float time() const { return _main ? _main->position : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id = 0;
        AudioClipPtr clip;
        float position = 0;
        float scale = 1;
        bool loop = false;
        float sentVolume = -1;
    };
    std::optional<Voice> StartVoice(const AudioClipPtr& clip, float scale, bool loop);
    float VolumeOf(const Voice& v) const;
    void Step(float dt);
    void Relevel();

    Ref<AudioSystem> _system;
    AudioClipPtr _clip;
    float _volume = 1;
    bool _loop = false;
    AudioMixerGroup* _group = nullptr;
    AudioMixerPtr _mixer;  // keeps the group's mixer alive
    std::optional<Voice> _main;
    std::vector<Voice> _oneShots;
    bool _paused = false;
};

}  // namespace Engine
