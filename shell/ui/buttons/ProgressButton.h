#pragma once
// The button that ends a minigame. Its fill follows the progress (a 0.5 s tween to the progress
// clamped to [0, 1]; a new progress kills the running tween where it stands), directly or as the
// weighted sum of steps. EnableButton makes it tappable once: the win sound, the particles, the
// pulsation and two taps of the hint hand on it. The object carries the Button and a Pulsation.
// Designer fields: _helpHandController (optional), _fillImage, _winSoundAudioConfig,
// _particleEffect (optional), _progressSteps.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/ui/animations/Pulsation.h"

namespace Pigmo::Minigames::Components {
class HelpHandController;
}

namespace Pigmo::UI::Buttons {

struct ProgressStep {
    float progressStep = 1;  // the step's weight
    float progress = 0;      // the step's own progress, 0 to 1 by convention
};

class ProgressButton : public Engine::Component {
public:
    static constexpr float kFillSeconds = 0.5f;
    static constexpr int kHandTaps = 2;

    Engine::Ref<Minigames::Components::HelpHandController> _helpHandController;
    Engine::Ref<Engine::UI::Image> _fillImage;
    Controllers::Audio::AudioConfigPtr _winSoundAudioConfig;
    Engine::Ref<Engine::GameObject> _particleEffect;
    std::vector<ProgressStep> _progressSteps;

    Engine::UI::UiEvent<> onClick;

    void Inject(Engine::DiContainer& container) override;
    void Awake() override;

    float GetProgress() const { return _progress; }
    void SetProgress(float progress);
    void SetStepProgress(int32_t stepIndex, float stepProgress);
    void EnableButton();
    void PlayEffect();
    void DisableButton();
    void ResetProgress();

    Engine::UI::Button* button() const { return _button.get(); }

private:
    void SetInteractable(bool on);

    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Animations::Pulsation> _pulsation;
    Engine::TweenPtr _tween;
    float _progress = 0;
    Controllers::Audio::AudioControllerBase* _audioController = nullptr;
};

}  // namespace Pigmo::UI::Buttons
