#pragma once
// A debug-only button that loads a scene (behind the default loading screen) when tapped.
// Designer field: _sceneReference; the button sits on the same object.

#include "engine/assets/Asset.h"
#include "shell/debugging/DebuggingObject.h"
#include "shell/loading/LoadingControllerBase.h"

namespace Pigmo::Debugging {

class DebugSceneLauncher : public DebuggingObject {
public:
    Engine::AssetRef _sceneReference;

    void Inject(Engine::DiContainer& container) override;
    void HandleButtonClicking();

protected:
    void OnCreated() override;

private:
    Controllers::Loading::LoadingControllerBase* _loadingControllerBase = nullptr;
};

}  // namespace Pigmo::Debugging
