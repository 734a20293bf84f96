#pragma once
// Changes scenes behind a loading screen: shows the screen, unloads the current scene's
// controller, passes through the transition scene, loads the target by reference, initialises
// its controller, waits until that controller lets the screen go, and hides it. The loading
// screens are its descendants. The newest request wins: a load requested while another runs
// takes over (the screen stays up, an in-flight scene load is superseded and never activated).
// A failed load shows the failure on the screen and, unless the menu itself failed, returns to
// the menu. Designer fields: `_transitionScene`, `_defaultLoadingScreen`, `_menuFallback`.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/LoadingScreen.h"

namespace Pigmo::Controllers::Loading {

class LoadingController : public LoadingControllerBase {
public:
    std::string _transitionScene = "Transition";
    UI::LoadingScreens::LoadingScreenType _defaultLoadingScreen =
        UI::LoadingScreens::LoadingScreenType::Default;
    // Where a failed load goes instead (the main menu); none to stay on the failure message.
    Engine::AssetRef _menuFallback;

    void Initialize() override;
    void LoadScene(const Engine::AssetRef& scene) override;
    void LoadScene(const Engine::AssetRef& scene, UI::LoadingScreens::LoadingScreenType type) override;
    void ReloadCurrentScene() override;

    void InitializeLoadingScreens();
    // False when the open scenes hold no scene controller (logged).
    bool InitializeSceneController();
    // Throws ConfigurationError when no screen has the type.
    UI::LoadingScreens::LoadingScreen& GetLoadingScreen(UI::LoadingScreens::LoadingScreenType type) const;
    void UnloadSceneController();

    const Engine::AssetRef& currentSceneReference() const { return _currentSceneReference; }
    const std::vector<Engine::Ref<UI::LoadingScreens::LoadingScreen>>& loadingScreens() const {
        return _loadingScreens;
    }

private:
    Engine::Routine LoadRoutine(Engine::AssetRef target, UI::LoadingScreens::LoadingScreenType type,
                                uint64_t run);
    bool Stale(uint64_t run) const { return run != _run; }
    void Fail(UI::LoadingScreens::LoadingScreen& screen, const Engine::AssetRef& target,
              const std::string& why);

    std::vector<Engine::Ref<UI::LoadingScreens::LoadingScreen>> _loadingScreens;
    Engine::AssetRef _currentSceneReference;
    uint64_t _run = 0;
};

}  // namespace Pigmo::Controllers::Loading
