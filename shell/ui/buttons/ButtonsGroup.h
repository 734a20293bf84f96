#pragma once
// A radio group of two-state buttons: ButtonsGroup keeps one active member, and a member's click
// asks its group to make it the active one (it does not switch itself or raise onClick).
// Designer fields: ButtonsGroup::_activeButton (the initial one), ButtonsGroupExtension::_buttonsGroup.

#include "shell/ui/buttons/StatesButtonExtension.h"

namespace Pigmo::UI::Buttons {

class ButtonsGroupExtension;

class ButtonsGroup : public Engine::Component {
public:
    Engine::Ref<ButtonsGroupExtension> _activeButton;
    ButtonsGroupExtension* ActiveButton() const { return _activeButton.get(); }
    void ChangeActiveButton(ButtonsGroupExtension* button);
};

class ButtonsGroupExtension : public StatesButtonExtension {
public:
    Engine::Ref<ButtonsGroup> _buttonsGroup;
    void OnClick() override;
};

}  // namespace Pigmo::UI::Buttons
