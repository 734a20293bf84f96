#include "shell/loading/ProgressLoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::UI::LoadingScreens {

void ProgressLoadingScreen::Show() {
    _progress = 0;
    if (_progressFill) _progressFill->set_fillAmount(0);
    if (_message) _message->set_text("");
    LoadingScreen::Show();
}

void ProgressLoadingScreen::UpdateView(float progress) {
    if (!std::isfinite(progress)) return;
    // A new load starts from zero; within one load the bar never runs backwards.
    _progress = std::max(_progress, std::clamp(progress, 0.0f, 1.0f));
    if (_progressFill) _progressFill->set_fillAmount(_progress);
}

void ProgressLoadingScreen::ShowError(const std::string& message) {
    if (_message) _message->set_text(message);
}

void ProgressLoadingScreen::Update() {
    // Unscaled: the spinner keeps turning while the game is paused. Hidden (faded out), it rests:
    // turning unseen would still redraw the whole screen every frame.
    if (_spinner && (!_group || _group->alpha() > 0)) {
        _angle = std::fmod(_angle + _spinDegreesPerSecond * Engine::Time::unscaledDeltaTime(), 360.0f);
        _spinner->set_localEulerAngles({0, 0, _angle});
    }
    if (_group) _group->blocksRaycasts = _group->alpha() > 0.01f;
}

}  // namespace Pigmo::UI::LoadingScreens
