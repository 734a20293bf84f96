#pragma once
// A backend whose device opens on a worker thread, so opening it never holds up a frame. Until
// the device is there, calls are kept as the voices' state: once it opens (noticed at the next
// Update, on the main thread), looping voices still playing (music, ambience) start on it from
// their beginning, paused ones paused; one-shots asked for before are dropped, as a sound that
// comes late would only confuse. An open that fails leaves the game silent. The destructor waits
// for an open still running.

#include <functional>
#include <future>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class LateAudioBackend final : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;
    // Starts `open` on a worker thread; it returns null when there is no device. `opened` hears,
    // on the main thread, whether a device came.
    explicit LateAudioBackend(Opener open, std::function<void(bool)> opened = {});
    ~LateAudioBackend() override;

    bool Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop, float offset) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void Update() override;

    // Opened: true once the device is attached.
    bool opened() const { return bool(_device); }
    bool pending() const { return _opening.valid(); }
    // Blocks until the open ends, then attaches (tests, and a host that must have sound).
    void WaitForOpen();

private:
    void Attach(std::unique_ptr<AudioBackend> device);
    struct Voice {
        AudioClipPtr clip;
        float volume = 1;
        bool paused = false;
    };
    std::function<void(bool)> _opened;
    std::future<std::unique_ptr<AudioBackend>> _opening;
    std::unique_ptr<AudioBackend> _device;
    std::unordered_map<uint64_t, Voice> _loops;  // kept until the device is there
};

}  // namespace Engine
