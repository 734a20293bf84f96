#pragma once
// A click plays a sound through the game's audio controller. Designer field: _audioConfig.

#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/ui/buttons/ButtonExtensionBase.h"

namespace Pigmo::UI::Buttons {

class AudioButtonExtension : public ButtonExtensionBase {
public:
    Controllers::Audio::AudioConfigPtr _audioConfig;
    void Inject(Engine::DiContainer& container) override;
    void OnClick() override;

private:
    Controllers::Audio::AudioControllerBase* _audioController = nullptr;
};

}  // namespace Pigmo::UI::Buttons
