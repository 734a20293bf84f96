#pragma once
// The controller of every minigame scene. When the loading controller initialises it, it keeps
// the loading screen up, initialises the scenario on its own object with the launched minigame,
// loads the level, preloads the skeleton and small background of the collectible the next reward
// belongs to, waits for the level and starts the scenario, then lets the screen go. When the
// scenario finishes it tells the minigames controller, saves all records and lets the reward
// flow decide what follows. Opened with no launched block, it launches its debugging block.
// On leaving it releases what its own requests loaded. Designer fields:
// `_debuggingBlockConfig`, `_debuggingMinigameConfig`.

#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "shell/loading/SceneControllerBase.h"
#include "shell/minigames/ScenarioManager.h"
#include "shell/minigames/configs/MinigamesBlockConfig.h"
#include "shell/utils/EventSubscription.h"

namespace Pigmo::Controllers::Assets {
class AssetsController;
}
namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Controllers::Minigames {
class MinigamesControllerBase;
}
namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}

namespace Pigmo::Minigames {

class RewardsControllerBase;

class MinigameManager : public Controllers::Scenes::SceneControllerBase {
public:
    Engine::AssetRef _debuggingBlockConfig;
    std::shared_ptr<Configs::Minigames::MinigameConfig> _debuggingMinigameConfig;

    std::shared_ptr<Configs::Minigames::MinigameConfig> LaunchedMinigame;
    Engine::Ref<ScenarioManager> scenarioManager;
    bool levelLoadingFinished = false;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override;
    void OnDestroy() override;

    std::shared_ptr<Configs::Minigames::MinigamesBlockConfig> LaunchedMinigamesBlock() const;
    virtual bool InitializeDebugging();
    virtual void HandleScenarioStarting();
    virtual void HandleScenarioUpdating();
    virtual void HandleScenarioFinishing();
    void DebugFinishMinigame() { HandleScenarioFinishing(); }
    Engine::AssetRef GetLevelReference();

    const std::vector<Engine::AssetRef>& loadedAssets() const { return _loadedAssetList; }
    const Engine::AssetRef& levelReference() const { return _levelReference; }

protected:
    virtual Engine::Routine InitializeScenario();

private:
    std::vector<Engine::AssetRef> _loadedAssetList;
    Engine::AssetRef _levelReference;
    Utils::EventSubscription<> _started, _updated, _finished;

    Controllers::Assets::AssetsController* assetsController = nullptr;
    Controllers::Loading::LoadingControllerBase* loadingController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* minigamesController = nullptr;
    Controllers::Collections::CollectionsControllerBase* collectionsController = nullptr;
    RewardsControllerBase* rewardsController = nullptr;
    Controllers::Saves::SavesControllerBase* savesController = nullptr;
};

}  // namespace Pigmo::Minigames
