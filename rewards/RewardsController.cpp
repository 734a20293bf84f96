#include "rewards/RewardsController.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/minigames/MinigamesControllerBase.h"

namespace Pigmo::Minigames::Rewards {

using Configs::Minigames::AfterCompletionScenario;

void RewardsController::Inject(Engine::DiContainer& c) {
    _scenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _minigamesController = &c.Resolve<Controllers::Minigames::MinigamesControllerBase>();
    _loadingController = &c.Resolve<Controllers::Loading::LoadingControllerBase>();
}

void RewardsController::TryShow() {
    if (!_minigamesController->IsFinished()) return;
    auto block = _minigamesController->GetLaunchedMinigamesBlock();
    if (!block || !block->GiveRewardAfterCompletion()) {
        LaunchNextScene();
        return;
    }
    if (_showWindow) _showWindow();
    else LoadRewardsScene();
}

void RewardsController::LaunchNextScene() {
    auto block = _minigamesController->GetLaunchedMinigamesBlock();
    auto rule = block ? block->AfterCompletion() : AfterCompletionScenario::LoadMenu;
    auto loadMenu = [this] {
        if (_menuButton) _menuButton->LoadMenu();
        else if (_scenesConfig) _loadingController->LoadScene(_scenesConfig->MenuSceneReference());
    };
    switch (rule) {
        case AfterCompletionScenario::LoadMenu: loadMenu(); break;
        case AfterCompletionScenario::LaunchNext:
            if (block->NextMinigame()) _minigamesController->LaunchMinigame(block->NextMinigame());
            else loadMenu();
            break;
        case AfterCompletionScenario::Restart: _minigamesController->RestartLastMinigamesBlock(); break;
        default: break;  // other values leave the scene in place
    }
}

void RewardsController::LoadRewardsScene() {
    auto last = GetLastCollectibleConfig();
    if (!last || last->IsEmpty()) {
        LaunchNextScene();
        return;
    }
    if (_collectionsController) _collectionsController->SelectedCollectibleConfigName.clear();
    if (_scenesConfig) _loadingController->LoadScene(_scenesConfig->RewardsSceneReference());
}

std::shared_ptr<Configs::Collectibles::CollectiblePartConfig> RewardsController::GetLastCollectibleConfig() const {
    if (_debugCollectiblePartConfig) return _debugCollectiblePartConfig;
    return _collectionsController ? _collectionsController->LastCollectiblePartConfig : nullptr;
}

}  // namespace Pigmo::Minigames::Rewards
