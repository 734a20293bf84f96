/*
 * Turns show and hide requests into an animator bool and waits for clip events to report the end.
 * Without an animator both finish within the call, so a caller polling IsShowed is not left
 * waiting.
 */
#include "shell/loading/LoadingScreen.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::UI::LoadingScreens {

// The names must match the events in the clips; otherwise IsShowed would not change.
LoadingScreen::LoadingScreen() {
    AddAnimationEventHandler("ShowingFinished", [this](const Engine::AnimationEvent&) { ShowingFinished(); });
    AddAnimationEventHandler("HidingFinished", [this](const Engine::AnimationEvent&) { HidingFinished(); });
}

void LoadingScreen::Initialize() {
    animator = gameObject()->GetComponent<Engine::Animator>();
    if (!animator)
        Engine::Log::Error("[LoadingScreen] " + name() + " has no animator; it can neither show nor hide");
}

void LoadingScreen::Show() {
    // An inactive object is activated before its animator is told to show it.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (animator)
        animator->SetBool("IsShowed", true);
    else
        ShowingFinished();  // nothing to animate: shown at once rather than never
}

void LoadingScreen::Hide() {
    if (animator)
        animator->SetBool("IsShowed", false);
    else
        HidingFinished();
}

}  // namespace Pigmo::UI::LoadingScreens
