#pragma once
// The run-time copy of an AudioConfig, made fresh for every play: later edits of the asset do not
// reach a sound already set up. It also keeps its output group's mixer alive.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace Tavo::Audio {

class AudioConfig;

class AudioInfo {
public:
    AudioInfo() = default;
    explicit AudioInfo(const AudioConfig& audioModel);

    const Engine::AudioClipPtr& clip() const { return _clip; }

    // Its own output if set, else `defaultOutput`.
    Engine::AudioMixerGroup* GetOutput(Engine::AudioMixerGroup* defaultOutput) const;
    // Volume, loop, clip, then the output group.
    void SetupAudioSource(Engine::AudioSource& audioSource, Engine::AudioMixerGroup* defaultOutput) const;
    // A bare clip: volume 1, no loop.
    static void SetupAudioSource(Engine::AudioSource& audioSource, const Engine::AudioClipPtr& clip,
                                 Engine::AudioMixerGroup* output, Engine::AudioMixerGroup* defaultOutput);
    // The clip once at this volume, layered over whatever the source plays; the source's own
    // clip and settings stay.
    void ApplyShot(Engine::AudioSource& audioSource) const;
    // Same output group and same clip.
    bool IsEqual(const AudioInfo& audioInfo) const;

private:
    Engine::AudioClipPtr _clip;
    float _volume = 1;
    Engine::AudioMixerGroup* _output = nullptr;
    std::shared_ptr<Engine::AudioMixer> _outputMixer;
    bool _isLoop = false;
};

}  // namespace Tavo::Audio
