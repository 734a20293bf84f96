/*
 * Gives callers an abstract way to ask for a scene, and holds the state they share with the
 * implementation: the completion flag, the hold on the screen and the current scene's controller.
 */
#pragma once
// The service that changes scenes behind a loading screen (see LoadingController).

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/loading/LoadingScreenType.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::Controllers::Loading {

class LoadingControllerBase : public Engine::Component, public IController {
public:
    bool IsLoadingCompleted() const { return _isLoadingCompleted; }
    bool LoadingScreenCanBeHided() const { return _loadingScreenCanBeHided; }
    void SetLoadingScreenCanBeHided(bool value) { _loadingScreenCanBeHided = value; }
    // Raised when a load starts.
    Engine::Event<> OnSceneLoadingStarted;
    // Empty between the unloading of one scene's controller and the finding of the next, so check
    // it before use.
    Engine::Ref<Scenes::SceneControllerBase> currentSceneController;

    virtual void LoadScene(const Engine::AssetRef& scene) = 0;
    virtual void LoadScene(const Engine::AssetRef& scene, UI::LoadingScreens::LoadingScreenType type) = 0;
    virtual void ReloadCurrentScene() = 0;

protected:
    // False from the start of a load until its screen has finished hiding.
    bool _isLoadingCompleted = false;
    // Starts true, so a scene that never touches it does not hold the screen.
    bool _loadingScreenCanBeHided = true;
};

}  // namespace Pigmo::Controllers::Loading
