#pragma once
// The game's sound service, as minigames, windows and buttons see it: play and stop configured
// sounds, play one and await its end, clear everything, and mute or unmute the whole mix.
// TavoAudioController is the game's implementation; tests may bind a recording one.

#include <memory>

#include "components/skeleton/AnimationSounds.h"
#include "core/asyncs/AsyncState.h"
#include "engine/scene/Component.h"
#include "services/audio/AudioConfig.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Controllers::Audio {

using AudioConfigPtr = std::shared_ptr<const Tavo::Audio::AudioConfig>;

class AudioControllerBase : public Engine::Component,
                            public IController,
                            public Pigmo::Minigames::Components::ISoundPlayer {
public:
    void Initialize() override {}
    // Creation and before-first-frame handlers of subclasses.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    void Play(const AudioConfigPtr& config) override = 0;
    // The state completes when the sound has ended; terminating it stops the sound.
    virtual std::shared_ptr<Tavo::Core::Asyncs::AsyncState> PlayAsync(const AudioConfigPtr& config) = 0;
    virtual void Stop(const AudioConfigPtr& config) = 0;
    virtual void StopAsync() = 0;
    virtual void StopAsync(const AudioConfigPtr& config) = 0;
    virtual void Clear() = 0;
    virtual void EnableSounds(bool enabled) = 0;

    void Awake() override { OnCreate(); }
    void Start() override { OnStart(); }
};

}  // namespace Pigmo::Controllers::Audio
