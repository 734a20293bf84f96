/*
 * Keeps no flag of its own: the active view's activeSelf is the state, and a click flips it before
 * the listeners hear of it.
 */
#include "shell/ui/buttons/StatesButtonExtension.h"

namespace Pigmo::UI::Buttons {

void StatesButtonExtension::SetState(bool active) {
    if (auto* v = activeView.get()) v->SetActive(active);
    if (auto* v = inactiveView.get()) v->SetActive(!active);
}

bool StatesButtonExtension::IsActive() const {
    // Without an active view the state reads as inactive, whatever SetState was given.
    auto* v = activeView.get();
    return v && v->activeSelf();
}

void StatesButtonExtension::OnClick() {
    SetState(!IsActive());
    if (!onClick.Empty()) onClick.Raise();
}

}  // namespace Pigmo::UI::Buttons
