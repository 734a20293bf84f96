/*
 * Keeps one button of a group active: a member's click goes to the group, which switches the old
 * member off before the new one on.
 */
#include "shell/ui/buttons/ButtonsGroup.h"

namespace Pigmo::UI::Buttons {

void ButtonsGroup::ChangeActiveButton(ButtonsGroupExtension* button) {
    // A click on the active member is ignored, so it cannot switch itself off.
    if (!button || button == _activeButton.get()) return;
    if (auto* current = _activeButton.get()) current->SetState(false);
    _activeButton = button;
    button->SetState(true);
}

void ButtonsGroupExtension::OnClick() {
    if (_buttonsGroup) _buttonsGroup->ChangeActiveButton(this);
}

}  // namespace Pigmo::UI::Buttons
