#pragma once
// A scene's background music: plays `_music` (designer field, may be none) through the audio
// controller while this object is enabled and sounds are on, stops it when disabled, and stops
// it as soon as a scene load starts, so the music ends as the loading screen appears. The
// settings window calls Play and Stop when the sound switch is flipped.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}
namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}

namespace Pigmo::Controllers::Audio {

class AudioControllerBase;

class MusicPlayer : public Engine::Component {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _music;

    void Inject(Engine::DiContainer& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void SetActive(bool flag);

private:
    bool SoundsEnabled() const;
    void OnSceneLoadingStarted();

    Engine::Ref<Saves::SavesControllerBase> _savesController;
    Engine::Ref<AudioControllerBase> _audioController;
    Engine::Ref<Loading::LoadingControllerBase> _loadingController;
    Engine::EventConnection _loadingStarted;
};

}  // namespace Pigmo::Controllers::Audio
