#pragma once
// The game's sound service. Sounds go to the TavoAudio found below this object (inactive objects
// included); one play-and-await at a time runs on the audio source of this object, and a new one
// ends the one before. The sound switch moves the whole mix to the "Default" or the "Muted"
// snapshot at once; Initialize applies the saved setting (sound on while there is no settings
// record). Designer fields: `_defaultOutput`, `_defaultSnapshot`, `_mutedSnapshot` (and `mixer`,
// which keeps them alive). Without its TavoAudio or a snapshot it logs once and stays silent.

#include <memory>
#include <string>

#include "core/asyncs/AsyncState.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "services/audio/TavoAudio.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}

namespace Pigmo::Controllers::Audio {

class TavoAudioController : public AudioControllerBase {
public:
    Engine::AudioMixerGroup* _defaultOutput = nullptr;
    Engine::AudioMixerSnapshot* _defaultSnapshot = nullptr;
    Engine::AudioMixerSnapshot* _mutedSnapshot = nullptr;
    Engine::AudioMixerPtr mixer;

    void Inject(Engine::DiContainer& container) override;
    void Initialize() override;
    void OnCreate() override;

    void Play(const AudioConfigPtr& config) override;
    std::shared_ptr<Tavo::Core::Asyncs::AsyncState> PlayAsync(const AudioConfigPtr& config) override;
    void Stop(const AudioConfigPtr& config) override;
    void StopAsync() override;
    void StopAsync(const AudioConfigPtr& config) override;
    void Clear() override;
    void EnableSounds(bool enabled) override;

    // The game's controller below `parent`: its play-and-await source, and a TavoAudio with a
    // template source, on the groups and snapshots of the mixer at `mixerPath` (a missing
    // mixer is logged, and the game goes on silent).
    static TavoAudioController* Build(Engine::Transform* parent,
                                      const std::string& mixerPath = "audio/GameMixer");

    Tavo::Audio::TavoAudio* tavoAudio() const { return _tavoAudio.get(); }
    Engine::AudioSource* asyncAudioSource() const { return _asyncAudioSource.get(); }

private:
    // The player, or null with one log line for the run.
    Tavo::Audio::TavoAudio* Audio();

    Engine::Ref<Tavo::Audio::TavoAudio> _tavoAudio;
    Engine::Ref<Engine::AudioSource> _asyncAudioSource;
    std::shared_ptr<Tavo::Core::Asyncs::AsyncState> _state;
    AudioConfigPtr _currentAudioConfig;
    Engine::Ref<Saves::SavesControllerBase> _savesController;
    bool _reportedMissingAudio = false;
};

}  // namespace Pigmo::Controllers::Audio
