#pragma once
// A click loads a scene behind the loading screen (the default one, or _screenType).
// Designer fields: _useDefaultScreenType, _screenType, _sceneReference.

#include "engine/assets/Asset.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/LoadingScreenType.h"
#include "shell/ui/buttons/ButtonExtensionBase.h"

namespace Pigmo::UI::Buttons {

class SceneButtonExtension : public ButtonExtensionBase {
public:
    bool _useDefaultScreenType = true;
    LoadingScreens::LoadingScreenType _screenType{};
    Engine::AssetRef _sceneReference;

    void Inject(Engine::DiContainer& container) override;
    void OnClick() override { LoadScene(); }
    void LoadScene();

private:
    Controllers::Loading::LoadingControllerBase* _loadingControllerBase = nullptr;
};

}  // namespace Pigmo::UI::Buttons
