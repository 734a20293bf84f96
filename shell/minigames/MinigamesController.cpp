/*
 * Carries a block of minigames from launch to completion. LaunchRoutine swaps the held block for
 * the new one, waits for it to load and passes a minigame to LaunchOne, which requests its scene.
 * FinishMinigame either sends the next minigame through LaunchOne or closes the block and counts
 * the completion in the progress data, without saving that data itself. Launches that cannot go on
 * end in Abandon, which logs the reason and returns to the menu if one is configured.
 */
#include "shell/minigames/MinigamesController.h"

#include "engine/assets/AssetSystem.h"
#include "engine/di/DiContainer.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Minigames {

using Configs::Minigames::MinigameConfig;
using Configs::Minigames::MinigamesBlockConfig;
using Configs::Saves::Progress::MinigameCustomData;

namespace {
void LogTagged(const std::string& message) { Engine::Log::Info("[MinigamesController] " + message); }
}  // namespace

void MinigamesController::Inject(Engine::DiContainer& c) {
    _loadingController = &c.Resolve<Loading::LoadingControllerBase>();
    _savesController = &c.Resolve<Saves::SavesControllerBase>();
    _collectionsController = c.TryResolve<Collections::CollectionsControllerBase>();
    _analyticsController = c.TryResolve<Analytics::AnalyticsController>();
    _scenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
}

std::shared_ptr<MinigameConfig> MinigamesController::GetLaunchedMinigame() const {
    auto block = GetLaunchedMinigamesBlock();
    return block ? block->GetCurrentMinigame() : nullptr;
}

void MinigamesController::LaunchMinigame(const Engine::AssetRef& block) { LaunchMinigame(block, nullptr); }

void MinigamesController::LaunchMinigame(const Engine::AssetRef& block,
                                         std::shared_ptr<MinigameConfig> minigame) {
    // A second launch would release the block the first is still loading.
    if (_launching) {
        LogTagged("a block is still loading; the launch of " + block.address() + " is ignored");
        return;
    }
    StartCoroutine(LaunchRoutine(block, std::move(minigame)));
}

void MinigamesController::RestartLastMinigamesBlock() { LaunchMinigame(minigamesBlockConfigReference); }

// The parameters are taken by value because the coroutine lives on across its yields.
// RestartLastMinigamesBlock even passes the very member that is overwritten here.
Engine::Routine MinigamesController::LaunchRoutine(Engine::AssetRef block,
                                                   std::shared_ptr<MinigameConfig> minigame) {
    _launching = true;
    _isFinished = false;
    auto& assets = Engine::AssetSystem::Current();
    // _blockHeld pairs each load request with one release. After a launch with an empty reference
    // it stays false, so the next launch does not release the old block twice.
    if (_blockHeld && minigamesBlockConfigReference) assets.Release(minigamesBlockConfigReference);
    _blockHeld = false;
    minigamesBlockConfigReference = block;
    if (!block) {
        _launching = false;
        Abandon("no block is referenced");
        co_return;
    }
    auto handle = assets.LoadAssetAsync<MinigamesBlockConfig>(block);
    // Set when the load is requested, not when it succeeds, so a block that failed to load is also
    // released by the next launch.
    _blockHeld = true;
    while (!handle.IsDone()) co_yield nullptr;
    // Cleared before the result is checked, so a failed load does not block later launches.
    _launching = false;
    auto config = handle.Result();
    if (handle.Status() != Engine::AsyncOperationStatus::Succeeded || !config) {
        Abandon("the block " + block.address() + " did not load (" + handle.error() + ")");
        co_return;
    }
    if (_analyticsController) _analyticsController->MinigamesBlockStarted(config->name());
    // A minigame given by the caller, such as the debugging one, takes the place of the block's
    // first.
    if (!minigame) minigame = config->GetFirstMinigame();
    if (!minigame) {
        Abandon("the block " + config->name() + " has no minigames");
        co_return;
    }
    LaunchOne(std::move(minigame), false);
}

// The first minigame of a launch comes with useBlockScreenType false and shows
// _minigamesLoadingScreen. Later ones come from FinishMinigame with true and use the block's own
// screen type, if it has an info config.
void MinigamesController::LaunchOne(std::shared_ptr<MinigameConfig> minigame, bool useBlockScreenType) {
    auto block = GetLaunchedMinigamesBlock();
    if (!block) return;
    if (!minigame) {
        Abandon("the block " + block->name() + " has no minigame to launch next");
        return;
    }
    // The block is told before the scene is requested, because MinigameManager in the new scene
    // asks the block for its current minigame.
    block->LaunchMinigame(minigame);
    auto info = minigame->GetMinigameInfoConfig();
    if (!info || !info->SceneReference()) {
        // A random slot with nothing to draw lands here too.
        Abandon("the minigame " + minigame->ToString() + " of " + block->name() + " has no scene");
        return;
    }
    auto screen = useBlockScreenType && block->InfoConfig() ? block->InfoConfig()->LoadingScreenType()
                                                            : _minigamesLoadingScreen;
    _loadingController->LoadScene(info->SceneReference(), screen);
    if (_analyticsController) _analyticsController->MinigameStarted(minigame->ToString());
}

void MinigamesController::Abandon(const std::string& why) {
    Engine::Log::Error("[MinigamesController] configuration error: " + why + "; back to the menu");
    if (_scenesConfig && _scenesConfig->MenuSceneReference())
        _loadingController->LoadScene(_scenesConfig->MenuSceneReference());
}

void MinigamesController::FinishMinigame() {
    auto block = GetLaunchedMinigamesBlock();
    auto current = block ? block->GetCurrentMinigame() : nullptr;
    if (_analyticsController)
        _analyticsController->MinigameFinished(current ? current->ToString() : std::string());
    if (!block || !current) {
        Engine::Log::Error("[MinigamesController] FinishMinigame: no minigame is launched");
        return;
    }
    // In a block of three played in order, the first two finishes launch the next minigame and
    // return here; only the third reaches the reward and the count.
    if (!block->IsLast()) {
        LaunchOne(block->GetNextMinigame(), true);
        return;
    }
    _isFinished = true;
    // A part that cannot be given still leaves the block counted as finished.
    if (block->GiveRewardAfterCompletion() && _collectionsController)
        Engine::Log::Guarded(this, [&] { _collectionsController->ReceiveNextCollectiblePart(); });
    auto progress = _savesController->GetProgressData();
    bool counted = false;
    for (auto& entry : progress->minigamesData)
        if (entry.id == block->GetId()) {
            ++entry.completionCount;
            counted = true;
            break;
        }
    // A block finished for the first time has no entry to raise, so one is added under its id.
    if (!counted) progress->minigamesData.emplace_back(block->GetId());
    if (_analyticsController) _analyticsController->MinigamesBlockFinished(block->name());
}

// The result points into the stored list, so edits through it change the progress data. Look it up
// again after a SaveCustomData, which may add an entry and move the others.
MinigameCustomData* MinigamesController::GetCustomData(const std::string& id) {
    for (auto& entry : _savesController->GetProgressData()->customMinigamesData)
        if (entry.id == id) return &entry;
    return nullptr;
}

// Overwrites the entry with the same id or adds a new one, so ids stay unique here, and saves at
// once.
void MinigamesController::SaveCustomData(const MinigameCustomData& entry) {
    if (auto* existing = GetCustomData(entry.id))
        existing->Copy(entry);
    else
        _savesController->GetProgressData()->customMinigamesData.push_back(entry);
    _savesController->SaveProgressData();
}

}  // namespace Pigmo::Controllers::Minigames
