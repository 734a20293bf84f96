/*
 * Asks the injected loading controller for a scene when the button is clicked or LoadScene is
 * called directly. Without a controller it logs the scene's address and returns.
 */
#include "shell/ui/buttons/SceneButtonExtension.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::UI::Buttons {

void SceneButtonExtension::Inject(Engine::DiContainer& container) {
    _loadingControllerBase = container.TryResolve<Controllers::Loading::LoadingControllerBase>();
}

void SceneButtonExtension::LoadScene() {
    if (!_loadingControllerBase) {
        Engine::Log::Error("[SceneButtonExtension] " + name() + ": no loading controller to load " +
                               _sceneReference.address(),
                           this);
        return;
    }
    // The overload without a type leaves the screen to the controller, so _screenType counts only
    // when the default is switched off.
    if (_useDefaultScreenType)
        _loadingControllerBase->LoadScene(_sceneReference);
    else
        _loadingControllerBase->LoadScene(_sceneReference, _screenType);
}

}  // namespace Pigmo::UI::Buttons
