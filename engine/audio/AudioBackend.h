#pragma once
// Where sound is rendered. The audio system keeps every source's play position on the engine
// clock; a backend only renders voices and is told to start, pause, resume, stop and re-level
// them. Voice ids are never reused. The null backend renders nothing and records the calls.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `offset` seconds; false when it cannot be played.
    virtual bool Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop, float offset) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    // Once a frame, on the main thread, before the sources move on.
    virtual void Update() {}
};

class NullAudioBackend final : public AudioBackend {
public:
    bool Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop, float offset) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

    // "start 1 click 0.5 loop", "stop 1", "pause 1", "resume 1", "volume 1 0.25".
    std::vector<std::string> calls;
};

}  // namespace Engine
