#pragma once
// A click sets the trigger "Clicking" of the animator on the button's object.

#include "engine/animation/Animator.h"
#include "shell/ui/buttons/ButtonExtensionBase.h"

namespace Pigmo::UI::Buttons {

class AnimatorButtonExtension : public ButtonExtensionBase {
public:
    void Awake() override;
    void OnClick() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Pigmo::UI::Buttons
