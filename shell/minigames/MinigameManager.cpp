/*
 * Runs one minigame scene from the loading screen to the reward. Initialize starts the
 * InitializeScenario coroutine, which hooks the scenario's events, readies the level and starts
 * the scenario once levelLoadingFinished is set. The finish event leads to
 * HandleScenarioFinishing, and OnDestroy drops the subscriptions and releases the preloaded
 * assets. Inject has to run before Initialize; controllers fetched with TryResolve may be null and
 * are tested before use.
 */
#include "shell/minigames/MinigameManager.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "shell/minigames/RewardsControllerBase.h"
#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/minigames/MinigamesControllerBase.h"
#include "shell/saves/PictureSaves.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Minigames {

namespace {
void Log(std::string_view message) { Debugging::DebuggingController::Log("MinigameManager", message); }
}  // namespace

void MinigameManager::Inject(Engine::DiContainer& c) {
    assetsController = c.TryResolve<Controllers::Assets::AssetsController>();
    loadingController = &c.Resolve<Controllers::Loading::LoadingControllerBase>();
    minigamesController = &c.Resolve<Controllers::Minigames::MinigamesControllerBase>();
    collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    rewardsController = c.TryResolve<RewardsControllerBase>();
    savesController = &c.Resolve<Controllers::Saves::SavesControllerBase>();
}

std::shared_ptr<Configs::Minigames::MinigamesBlockConfig> MinigameManager::LaunchedMinigamesBlock() const {
    return minigamesController ? minigamesController->GetLaunchedMinigamesBlock() : nullptr;
}

void MinigameManager::Initialize() {
    loadingController->SetLoadingScreenCanBeHided(false);
    if (InitializeDebugging()) return;
    StartCoroutine(InitializeScenario());
}

// Returns true when no block was launched and the debugging one has been requested instead.
// Initialize then leaves the scenario alone, since that launch is to load a scene of its own.
bool MinigameManager::InitializeDebugging() {
    if (LaunchedMinigamesBlock()) return false;
    minigamesController->LaunchMinigame(_debuggingBlockConfig, _debuggingMinigameConfig);
    return true;
}

Engine::AssetRef MinigameManager::GetLevelReference() {
    if (!scenarioManager || !LaunchedMinigame) return {};
    int i = scenarioManager->GetCurrentLevelIndex();
    auto& levels = LaunchedMinigame->LevelsReferences();
    // Out of range (a random level with no levels) is none, not a fault.
    if (i < 0 || i >= int(levels.size())) return {};
    return levels[size_t(i)];
}

Engine::Routine MinigameManager::InitializeScenario() {
    Log("Scenario initializing.");
    scenarioManager = gameObject()->GetComponent<ScenarioManager>();
    if (!scenarioManager) {
        Engine::Log::Error("There is no ScenarioManager!");
        co_return;
    }
    // Subscribed before the scenario is initialised, so an event raised while it initialises or
    // starts is not missed.
    _started = Utils::EventSubscription<>(scenarioManager->OnStarted, [this] { HandleScenarioStarting(); });
    _updated = Utils::EventSubscription<>(scenarioManager->OnUpdated, [this] { HandleScenarioUpdating(); });
    _finished =
        Utils::EventSubscription<>(scenarioManager->OnFinished, [this] { HandleScenarioFinishing(); });

    auto block = LaunchedMinigamesBlock();
    // The fallback serves an override of InitializeDebugging that returns false although no block
    // is launched.
    LaunchedMinigame = block ? block->GetCurrentMinigame() : _debuggingMinigameConfig;
    scenarioManager->InitializeScenario(LaunchedMinigame);

    // Read only now because the index comes from scenarioManager and the list of levels from
    // LaunchedMinigame, both set above.
    _levelReference = GetLevelReference();
    if (!_levelReference || !assetsController) {
        levelLoadingFinished = true;
    } else if (assetsController->IsAssetLoaded(_levelReference) ||
               assetsController->IsInFlight(_levelReference)) {
        // Someone else's load: nothing calls back, and the level is not ours to release.
        levelLoadingFinished =
            _levelReference.asset() != nullptr || !assetsController->IsInFlight(_levelReference);
        // The wait ends when the load is no longer in flight, whether or not it brought an asset,
        // so a failed load cannot hold the scenario back.
        if (!levelLoadingFinished) {
            while (assetsController->IsInFlight(_levelReference)) co_yield nullptr;
            levelLoadingFinished = true;
        }
    } else {
        // The callback may run after this object is gone, so it tests a Ref instead of capturing
        // this.
        Engine::Ref<MinigameManager> self(this);
        assetsController->LoadAsset(_levelReference, [self](const Engine::AssetRef&) {
            if (self) self->levelLoadingFinished = true;
        });
    }

    // This preload runs beside the level load and is not waited for. Each reference is recorded
    // only when its load calls back, and OnDestroy releases what was recorded.
    if (collectionsController && assetsController) {
        auto next = collectionsController->GetNextCollectiblePart(false);
        if (next && !next->IsEmpty()) {
            auto collectible = collectionsController->GetCollectibleConfig(next);
            if (collectible) {
                Engine::Ref<MinigameManager> self(this);
                auto record = [self](const Engine::AssetRef& r) {
                    if (self) self->_loadedAssetList.push_back(r);
                };
                assetsController->LoadAsset(collectible->SkeletonAnimationReference(), record);
                assetsController->LoadAsset(collectible->SmallBackgroundSpriteReference(), record);
            }
        }
    }

    while (!levelLoadingFinished) co_yield nullptr;
    // The scenario starts before the loading screen may go, so the player does not see a level
    // that has not begun.
    scenarioManager->StartScenario();
    loadingController->SetLoadingScreenCanBeHided(true);
}

void MinigameManager::HandleScenarioStarting() { Log("Scenario starting."); }
void MinigameManager::HandleScenarioUpdating() { Log("Scenario updating."); }

void MinigameManager::HandleScenarioFinishing() {
    Log("Scenario finishing.");
    // Each step on its own: a damaged list or a failing disk in one never leaves the child at a
    // finish that does nothing.
    Engine::Log::Guarded(this, [&] {
        if (scenarioManager) scenarioManager->DebugMinigameFinish();
    });
    // FinishMinigame changes the progress data that SaveAll then writes, so swapping the two would
    // leave this completion out of the save.
    Engine::Log::Guarded(this, [&] { minigamesController->FinishMinigame(); });
    Engine::Log::Guarded(this, [&] { savesController->SaveAll(); });
    Engine::Log::Guarded(this, [&] {
        if (rewardsController) rewardsController->TryShow();
    });
}

void MinigameManager::OnDestroy() {
    // The handlers capture this, so they are disconnected before the rest is taken down.
    _started.Reset();
    _updated.Reset();
    _finished.Reset();
    // Leaving a level is when pictures whose save failed are tried again.
    Controllers::Saves::PictureSaves::Current().RetryFailed();
    if (!assetsController) return;
    for (auto& r : _loadedAssetList) assetsController->ReleaseAsset(r);
    _loadedAssetList.clear();
    assetsController->ReleaseAsset(_levelReference);
}

}  // namespace Pigmo::Minigames
