#pragma once
// A button with an active and an inactive view: a click switches to the other state, then raises
// onClick. SetState shows one view and hides the other; IsActive reads the active view.
// Designer fields: inactiveView, activeView.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "shell/ui/buttons/ButtonExtensionBase.h"

namespace Pigmo::UI::Buttons {

class StatesButtonExtension : public ButtonExtensionBase {
public:
    Engine::Ref<Engine::GameObject> inactiveView;
    Engine::Ref<Engine::GameObject> activeView;
    Engine::Event<> onClick;

    void SetState(bool active);
    bool IsActive() const;
    void OnClick() override;
};

}  // namespace Pigmo::UI::Buttons
