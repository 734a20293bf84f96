/*
 * Carries out the debug operations on the services found in Inject. Each operation first checks
 * what it needs and, if that is absent, logs through Missing and returns. The tutorial operations
 * edit the list of completed ids in the main record and then save, while RemoveSaves clears
 * everything and loads the scene again.
 */
#include "shell/debugging/DebugSceneController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Sections::StaticColoring {

namespace {
// Returns void, so a void operation can log and leave in a single return statement.
void Missing(const Engine::Object* self, const char* what, const char* operation) {
    Engine::Log::Error(std::string("[DebugSceneController] no ") + what + "; " + operation + " does nothing",
                       self);
}
}  // namespace

void DebugSceneController::Inject(Engine::DiContainer& container) {
    _loadingController = container.TryResolve<Controllers::Loading::LoadingControllerBase>();
    _savesController = container.TryResolve<Controllers::Saves::SavesControllerBase>();
    _collectionsController = container.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _scenesConfig = container.TryResolve<Configs::Common::ScenesConfig>();
}

void DebugSceneController::RemoveSaves() {
    if (!_savesController) return Missing(this, "saves controller", "RemoveSaves");
    // The saves are cleared before the loader is checked, so without a loader or scenes config
    // only the reload is skipped.
    _savesController->ClearAll();
    if (!_loadingController || !_scenesConfig)
        return Missing(this, "loading controller or scenes config", "the reload");
    _loadingController->LoadScene(_scenesConfig->DebuggingSceneReference());
}

void DebugSceneController::UnlockAllCollectibles() {
    if (!_collectionsController) return Missing(this, "collections controller", "UnlockAllCollectibles");
    _collectionsController->DebugUnlockAllCollectibles();
}

void DebugSceneController::CompleteTutorials() {
    // One null check covers both a missing controller and a missing record. Past it the controller
    // is known to exist, so the save below needs no check of its own.
    auto main = _savesController ? _savesController->GetMainData() : nullptr;
    if (!main) return Missing(this, "main record", "CompleteTutorials");
    auto& done = main->completedTutorials;
    // Ids already present are not added again: with "a" done and configs "a" and "b", the list
    // ends as "a", "b". Null configs are skipped, and one save follows the whole loop.
    for (auto& config : _tutorialConfigs)
        if (config && std::find(done.begin(), done.end(), config->ID()) == done.end())
            done.push_back(config->ID());
    _savesController->SaveAll();
}

void DebugSceneController::ResetTutorials() {
    auto main = _savesController ? _savesController->GetMainData() : nullptr;
    if (!main) return Missing(this, "main record", "ResetTutorials");
    // Empties the whole list, including ids that are not in `_tutorialConfigs`.
    main->completedTutorials.clear();
    _savesController->SaveAll();
}

void DebugSceneController::ShowRateUsWindow() {
    auto main = _savesController ? _savesController->GetMainData() : nullptr;
    if (!main) return Missing(this, "main record", "ShowRateUsWindow");
    // Both fields are set before TryToShow is called, and they stay changed even when there is no
    // window. Nothing is saved at this point.
    main->rateUsComplete = false;
    main->rateUsWindowShowings = 1;
    if (auto* window = _rateUsWindow.get())
        window->TryToShow();
    else
        Missing(this, "rate-us window", "the offer");
}

}  // namespace Pigmo::Sections::StaticColoring
