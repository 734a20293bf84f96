#pragma once
// The first-run scene: a splash while the game starts and, on the very first run, introduction
// pages slid in one after the other, each advanced by the continue button; then the next scene
// (the main menu) behind a loading screen. Later runs go on at once. Closing the game during the
// pages shows them again next time. Designer fields: `_pageRectTransforms`, `_continueButton`,
// `_splashScreenObject`, `_backgroundObject`, `_useDefaultScreenType`, `_screenType`,
// `_sceneReference`.

#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/loading/LoadingScreenType.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}

namespace Pigmo::Initialization::Controllers {

class InitializationSceneController : public Pigmo::Controllers::Scenes::SceneControllerBase {
public:
    static constexpr float kPageWidth = 1920;
    static constexpr float kSlideSeconds = 0.5f;

    std::vector<Engine::Ref<Engine::UI::RectTransform>> _pageRectTransforms;
    Engine::Ref<Engine::UI::Button> _continueButton;
    Engine::Ref<Engine::GameObject> _splashScreenObject;
    Engine::Ref<Engine::GameObject> _backgroundObject;
    bool _useDefaultScreenType = true;
    UI::LoadingScreens::LoadingScreenType _screenType = UI::LoadingScreens::LoadingScreenType::Default;
    Engine::AssetRef _sceneReference;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override;
    Tavo::Core::Asyncs::Promise<> Scenario();
    void ContinueButtonClick();
    void LoadScene();

    bool waitingForContinue() const { return bool(_continueCompletionSource); }

private:
    Tavo::Core::Asyncs::PromiseCompletionSource<> _continueCompletionSource;
    Pigmo::Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
    Pigmo::Controllers::Saves::SavesControllerBase* _savesController = nullptr;
};

}  // namespace Pigmo::Initialization::Controllers
