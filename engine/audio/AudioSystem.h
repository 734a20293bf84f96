#pragma once
// The audio of the current app: the backend (null until the host installs another), every audio
// source, and the mixers in a snapshot transition. Once a frame, in the Time phase, it moves
// mixer transitions and every source's play positions on by the unscaled frame time, so a clip
// ends after its length of engine time whatever the backend does. It lives on a hidden object
// "Audio" that survives scene loads.

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class App;
class AudioSource;

class AudioSystem final : public Component {
public:
    explicit AudioSystem(App& app);
    ~AudioSystem() override;

    static AudioSystem& Current();

    AudioBackend& backend() { return *_backend; }
    // Replaces the backend; sounds playing on the old one are stopped first.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    uint64_t NextVoiceId() { return ++_nextVoice; }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Track(const AudioMixerPtr& mixer);
    void Step(float unscaledDt);

private:
    App* _app;
    EventConnection _hook;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    std::vector<std::weak_ptr<AudioMixer>> _mixers;
    uint64_t _nextVoice = 0;
};

}  // namespace Engine
