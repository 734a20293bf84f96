#pragma once
// Renders voices through SDL2_mixer: one mixer channel per voice (channels are added when all are
// busy), each clip converted once to the device format and cached while the clip lives.
// The game's clock stays the audio system's; finished channels are never reported back.
// Open() fails (returns null) when no audio device can be opened; the host then keeps the null
// backend.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the device (SDL's audio subsystem and the mixer); null with a log line on failure.
    static std::unique_ptr<SdlAudioBackend> Open(int frequency = 44100, int chunkSize = 1024);
    // The same on a worker thread, behind a LateAudioBackend: no frame waits for the device.
    static std::unique_ptr<AudioBackend> OpenLater(std::function<void(bool)> opened = {});
    ~SdlAudioBackend() override;

    bool Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop, float offset) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

private:
    SdlAudioBackend() = default;
    static std::unique_ptr<SdlAudioBackend> OpenDevice(int frequency, int chunkSize);
    struct Cached {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    int ChannelOf(uint64_t voice) const;
    void DropDeadClips();

    int _frequency = 0, _channels = 0;
    uint16_t _format = 0;
    std::unordered_map<const AudioClip*, Cached> _chunks;
    std::unordered_map<uint64_t, int> _voiceChannel;
    std::unordered_map<int, uint64_t> _channelVoice;
};

}  // namespace Engine
