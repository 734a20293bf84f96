/*
 * Subscribes an extension to the clicks of the button on its own object.
 */
#include "shell/ui/buttons/ButtonExtensionBase.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::UI::Buttons {

void ButtonExtensionBase::Awake() {
    auto* b = GetComponent<Engine::UI::Button>();
    button = b;
    if (!b) {
        Engine::Log::Error("[ButtonExtension] " + name() + ": no button on the object", this);
        return;
    }
    // The listener captures a Ref and not a bare this, so it can check that the extension still
    // exists before calling it.
    Engine::Ref<ButtonExtensionBase> self = this;
    b->onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnClick();
    });
}

}  // namespace Pigmo::UI::Buttons
