/*
 * Shows progress as a fill and becomes tappable on request. The two are separate: a progress of 1
 * only fills the image, and a caller has to use EnableButton before the button accepts a tap.
 * Awake looks up the button and the pulsation and leaves the button disabled and empty, so it has
 * to run before the other calls. A missing component is logged there and skipped by null checks
 * later.
 */
#include "shell/ui/buttons/ProgressButton.h"

#include <algorithm>

#include "components/help/HelpHandController.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::UI::Buttons {

void ProgressButton::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void ProgressButton::Awake() {
    _button = GetComponent<Engine::UI::Button>();
    _pulsation = GetComponent<Animations::Pulsation>();
    if (!_button) Engine::Log::Error("[ProgressButton] " + name() + ": no button on the object", this);
    if (!_pulsation) Engine::Log::Error("[ProgressButton] " + name() + ": no pulsation on the object", this);
    SetInteractable(false);
    if (_button) _button->onClick.AddListener([this] { onClick.Invoke(); });
    if (_fillImage) _fillImage->set_fillAmount(0);
    if (_particleEffect) _particleEffect->SetActive(false);
}

void ProgressButton::SetInteractable(bool on) {
    if (_button) _button->set_interactable(on);
}

void ProgressButton::SetProgress(float progress) {
    // Exact comparison: a NaN always counts as a change, and clamps to 0 below.
    if (progress == _progress) return;
    // The raw value is kept, so GetProgress can return 1.2 while the fill stops at 1.
    _progress = progress;
    // The old tween has to go first, or two tweens would write the same fill. The new one starts
    // from the fill the image has now, so a change halfway goes on without a jump.
    if (_tween) _tween->Kill(false);
    _tween = nullptr;
    auto* image = _fillImage.get();
    if (!image) return;
    float target = progress >= 1 ? 1 : progress > 0 ? progress : 0;
    _tween = Engine::Tweens::To([image] { return image->fillAmount(); },
                                [image](float v) { image->set_fillAmount(v); }, target, kFillSeconds)
                 ->SetTarget(image);
}

void ProgressButton::SetStepProgress(int32_t stepIndex, float stepProgress) {
    if (stepIndex < 0 || size_t(stepIndex) >= _progressSteps.size()) {
        Engine::Log::Error("[ProgressButton] " + name() + ": no progress step " + std::to_string(stepIndex) +
                               " of " + std::to_string(_progressSteps.size()),
                           this);
        return;
    }
    _progressSteps[size_t(stepIndex)].progress = stepProgress;
    // The sum is not divided by the total weight: weights 0.5 and 0.5 with progress 1 and 0.5 give
    // 0.75. Finished steps fill the image exactly when their weights add up to 1.
    float total = 0;
    for (auto& step : _progressSteps) total += step.progressStep * step.progress;
    SetProgress(total);
}

void ProgressButton::EnableButton() {
    // A button that is already interactable stops here, so repeated calls do not replay the sound
    // and the hand. After DisableButton or ResetProgress they play again.
    if (!_button || _button->interactable()) return;
    SetInteractable(true);
    PlayEffect();
    if (_pulsation) _pulsation->Animate();
    if (auto* hand = _helpHandController.get()) {
        hand->SetPosition1(transform()->position());
        hand->TapNumber(kHandTaps);
    }
}

void ProgressButton::PlayEffect() {
    if (_audioController) _audioController->Play(_winSoundAudioConfig);
    if (_particleEffect) _particleEffect->SetActive(true);
}

void ProgressButton::DisableButton() {
    SetInteractable(false);
    if (_pulsation) _pulsation->Pause();
}

void ProgressButton::ResetProgress() {
    // The fill runs back over kFillSeconds, while the button stops taking taps at once.
    SetProgress(0);
    SetInteractable(false);
    if (_pulsation) _pulsation->Pause();
}

}  // namespace Pigmo::UI::Buttons
