#pragma once
// Base of the add-ons that react to the click of the button on their own object: when the object
// is created it finds the button and listens to its clicks, calling OnClick. Without a button on
// the object it logs once and does nothing.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace Pigmo::UI::Buttons {

class ButtonExtensionBase : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> button;

    void Awake() override;
    void Start() override {}
    virtual void OnClick() = 0;
};

}  // namespace Pigmo::UI::Buttons
