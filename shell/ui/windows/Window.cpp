/*
 * Drives a window's show and hide through its animator and passes the animation's end on to
 * listeners. Show and Hide act only on a change of state, then call the virtual OnShowed and
 * OnHided, which do the work. The state is not stored here but read from the animator's "Visible".
 * Awake has to run before the first Show, since it finds the animator.
 */
#include "shell/ui/windows/Window.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::UI::Windows {

Window::Window()
    : visibleId(Engine::Animator::StringToHash("Visible")),
      showedId(Engine::Animator::StringToHash("Showed")),
      hidedId(Engine::Animator::StringToHash("Hided")) {
    // The names must match the events in the animation clips exactly, or the finish events are not
    // raised.
    AddAnimationEventHandler("HandleShowingFinishing",
                             [this](const Engine::AnimationEvent&) { HandleShowingFinishing(); });
    AddAnimationEventHandler("HandleHidingFinishing",
                             [this](const Engine::AnimationEvent&) { HandleHidingFinishing(); });
}

void Window::Inject(Engine::DiContainer& container) {
    // Without a registered audio controller this stays null and windows show silently.
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void Window::Awake() {
    _animator = GetComponent<Engine::Animator>();
    _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    auto* t = transform();
    // The visual root has to be the first child; another object placed before it would be taken
    // instead.
    _root = t->childCount() > 0 ? t->children().front()->gameObject() : nullptr;
}

bool Window::HasAnimator() {
    if (_animator) return true;
    if (!_reportedMissingAnimator) {
        _reportedMissingAnimator = true;
        Engine::Log::Error(
            "[Window] " + name() + ": no animator on the window's object; it cannot be shown or hidden",
            this);
    }
    return false;
}

bool Window::IsShowed() const { return _animator && _animator->GetBool("Visible"); }

void Window::Show(bool instant) {
    // Showing a visible window again does nothing, so its sound is not repeated.
    if (!IsShowed()) OnShowed(instant);
}

void Window::Hide(bool instant) {
    if (IsShowed()) OnHided(instant);
}

void Window::OnShowed(bool instant) {
    if (!HasAnimator()) return;
    // An instant show returns before the sound is played.
    if (instant) {
        _animator->Play(showedId);
        return;
    }
    if (showingAudioConfig && _audioController) _audioController->Play(showingAudioConfig);
    _animator->SetBool(visibleId, true);
}

void Window::OnHided(bool instant) {
    if (!HasAnimator()) return;
    if (instant) {
        _animator->Play(hidedId);
        return;
    }
    _animator->SetBool(visibleId, false);
}

void Window::HandleShowingFinishing() {
    if (!OnShowingFinished.Empty()) OnShowingFinished.Raise();
}

void Window::HandleHidingFinishing() {
    if (!OnHidingFinished.Empty()) OnHidingFinished.Raise();
}

void Window::SetInteraction(bool interactable) {
    if (_canvasGroup) _canvasGroup->interactable = interactable;
}

}  // namespace Pigmo::UI::Windows
