/*
 * Runs each scene change as a coroutine stamped with a run number. LoadScene raises `_run` and
 * starts LoadRoutine, which compares its own number after each wait and quits once a newer request
 * exists. InitializeSceneController serves both the first scene and each loaded one. Fail reports
 * a problem and may start a further load, of the menu, through the same path.
 */
#include "shell/loading/LoadingController.h"

#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "shell/controllers/ConfigurationError.h"

namespace Pigmo::Controllers::Loading {

using UI::LoadingScreens::LoadingScreen;
using UI::LoadingScreens::LoadingScreenType;

namespace {
constexpr int kScenePriority = 100;
}

void LoadingController::Initialize() {
    // The screens must be collected first: the menu load below looks its screen up in this list
    // and would give up if it were empty.
    InitializeLoadingScreens();
    // Started on the bare transition scene: bring up the menu instead of a first scene.
    if (Engine::App::Current().activeScene().name() == _transitionScene && _menuFallback) {
        LoadScene(_menuFallback);
        return;
    }
    InitializeSceneController();
}

void LoadingController::InitializeLoadingScreens() {
    _loadingScreens.clear();
    // Inactive screens are included, since Show is what activates them.
    for (auto* screen : gameObject()->GetComponentsInChildren<LoadingScreen>(true)) {
        _loadingScreens.emplace_back(screen);
        screen->Initialize();
    }
}

bool LoadingController::InitializeSceneController() {
    auto& app = Engine::App::Current();
    Scenes::SceneControllerBase* found = nullptr;
    for (Engine::Scene* scene : app.openScenes()) {
        // The persistent scene outlives scene changes, so a controller found there would not
        // belong to the scene being entered.
        if (scene == &app.persistentScene()) continue;
        if ((found = scene->FindObjectOfType<Scenes::SceneControllerBase>(true))) break;
    }
    // Assigned before Initialize runs, so code called from there already sees the new controller.
    // When none is found this leaves null rather than the previous one.
    currentSceneController = found;
    if (!found) {
        Engine::Log::Error("[LoadingController] the open scene has no scene controller");
        return false;
    }
    found->Initialize();
    return true;
}

// The first live screen of the type wins; a destroyed one is passed over through its Ref.
LoadingScreen& LoadingController::GetLoadingScreen(LoadingScreenType type) const {
    for (auto& screen : _loadingScreens)
        if (screen && screen->Type() == type) return *screen;
    throw ConfigurationError("LoadingController: no loading screen of type " + std::to_string(int(type)));
}

// Clearing the pointer makes a repeated call harmless, as when a new run takes over after the old
// one has already unloaded the controller.
void LoadingController::UnloadSceneController() {
    if (!currentSceneController) return;
    currentSceneController->Unload();
    currentSceneController = nullptr;
}

void LoadingController::LoadScene(const Engine::AssetRef& scene) { LoadScene(scene, _defaultLoadingScreen); }

// With `_run` at 4 the new routine gets 5, and the one holding 4 finds itself stale.
void LoadingController::LoadScene(const Engine::AssetRef& scene, LoadingScreenType type) {
    // A routine still running sees the new run number at its next step and stops there.
    StartCoroutine(LoadRoutine(scene, type, ++_run));
}

// The reference is that of the last completed load, so this does nothing before the first one, and
// during a load it goes back to the earlier scene.
void LoadingController::ReloadCurrentScene() {
    if (_currentSceneReference) LoadScene(_currentSceneReference);
}

// The comparison with the menu stops a failing menu from loading itself again without end.
// LoadScene raises the run number, so a caller must return straight after this.
void LoadingController::Fail(LoadingScreen& screen, const Engine::AssetRef& target, const std::string& why) {
    Engine::Log::Error("[LoadingController] " + target.address() + ": " + why);
    screen.ShowError(why);
    if (_menuFallback && !(target == _menuFallback)) {
        Engine::Log::Info("[LoadingController] returning to " + _menuFallback.address());
        LoadScene(_menuFallback);
    }
}

// The target is taken by value because the routine outlives the LoadScene call across its waits,
// when a reference could dangle.
Engine::Routine LoadingController::LoadRoutine(Engine::AssetRef target, LoadingScreenType type,
                                               uint64_t run) {
    _isLoadingCompleted = false;
    OnSceneLoadingStarted.Raise();
    LoadingScreen* screen = nullptr;
    try {
        screen = &GetLoadingScreen(type);
    } catch (const ConfigurationError& e) {
        Engine::Log::Error(std::string("[LoadingController] ") + e.what() + "; " + target.address() +
                           " is not loaded");
        co_return;
    }
    // A Ref rather than the raw pointer, so that the routine can tell after a wait that the screen
    // has been destroyed.
    Engine::Ref<LoadingScreen> screenRef(screen);
    screen->Show();
    // If a superseded run left the screen up, the loop ends at once and the load goes on without a
    // new show animation.
    while (!screenRef->IsShowed()) {
        co_yield nullptr;
        if (Stale(run) || !screenRef) co_return;
    }

    // Only now does the screen cover everything, and the old scene is still open for its
    // controller's Unload.
    UnloadSceneController();
    auto& app = Engine::App::Current();
    app.LoadScene(_transitionScene);
    co_yield nullptr;  // the open scenes are replaced at the end of the frame
    if (Stale(run) || !screenRef) co_return;

    if (!target) {
        Fail(*screenRef, target, "no scene is referenced");
        co_return;
    }
    auto handle = app.assets().LoadSceneAsync(target, true, kScenePriority);
    while (!handle.IsDone()) {
        screenRef->UpdateView(handle.PercentComplete());
        co_yield nullptr;
        if (Stale(run) || !screenRef) co_return;
    }
    if (handle.Status() != Engine::AsyncOperationStatus::Succeeded) {
        Fail(*screenRef, target, "the scene did not load (" + handle.error() + ")");
        co_return;
    }

    if (!InitializeSceneController()) {
        screenRef->ShowError("the scene has no controller");
        co_return;
    }
    if (Stale(run)) co_return;  // the controller asked for another scene at once
    // A scene controller can hold the screen by setting the flag to false in its Initialize.
    // Nothing in this routine sets it back, so whoever clears it must also set it to true.
    while (!LoadingScreenCanBeHided()) {
        co_yield nullptr;
        if (Stale(run) || !screenRef) co_return;
    }
    screenRef->Hide();
    while (screenRef->IsShowed()) {
        co_yield nullptr;
        if (Stale(run) || !screenRef) co_return;
    }
    // Recorded only when the screen has gone, so a failed or superseded load leaves the previous
    // reference for ReloadCurrentScene.
    _currentSceneReference = target;
    _isLoadingCompleted = true;
}

}  // namespace Pigmo::Controllers::Loading
