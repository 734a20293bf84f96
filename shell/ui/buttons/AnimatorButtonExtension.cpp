/*
 * Fires an animator trigger on a click; without an animator on the object the click does nothing.
 */
#include "shell/ui/buttons/AnimatorButtonExtension.h"

#include "engine/scene/GameObject.h"
#include "shell/ui/extensions/UiExtensions.h"

namespace Pigmo::UI::Buttons {

void AnimatorButtonExtension::Awake() {
    // The base finds the button and subscribes OnClick, so without this call no click would
    // arrive.
    ButtonExtensionBase::Awake();
    _animator = GetComponent<Engine::Animator>();
}

void AnimatorButtonExtension::OnClick() {
    if (_animator) _animator->SetTrigger(Helpers::AnimationsHelper::GetKey(Enums::AnimationKey::Clicking));
}

}  // namespace Pigmo::UI::Buttons
