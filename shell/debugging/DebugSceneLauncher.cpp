/*
 * Turns a tap on the button beside this component into a scene load: injection looks up the
 * loading controller, creation hooks the button, and a tap hands the scene reference over. A
 * missing button or controller is only logged.
 */
#include "shell/debugging/DebugSceneLauncher.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Pigmo::Debugging {

void DebugSceneLauncher::Inject(Engine::DiContainer& container) {
    DebuggingObject::Inject(container);
    _loadingControllerBase = container.TryResolve<Controllers::Loading::LoadingControllerBase>();
}

void DebugSceneLauncher::OnCreated() {
    auto* button = gameObject()->GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Log::Error("[DebugSceneLauncher] " + name() + ": no button on the object", this);
        return;
    }
    // The listener asks the Ref for the launcher at each tap, so one that is already gone is
    // skipped.
    Engine::Ref<DebugSceneLauncher> self = this;
    button->onClick.AddListener([self] {
        if (auto* s = self.get()) s->HandleButtonClicking();
    });
}

void DebugSceneLauncher::HandleButtonClicking() {
    if (!_loadingControllerBase) {
        Engine::Log::Error("[DebugSceneLauncher] no loading controller to load " + _sceneReference.address(),
                           this);
        return;
    }
    _loadingControllerBase->LoadScene(_sceneReference);
}

}  // namespace Pigmo::Debugging
