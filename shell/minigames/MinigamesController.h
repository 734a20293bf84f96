#pragma once
// Launches minigame blocks and moves through them. A launch releases the previous block, loads
// the new one, reports "MinigamesBlockStarted", makes the first (or a given) minigame current and
// asks the loading controller for its scene, reporting "MinigameStarted". FinishMinigame reports
// "MinigameFinished" and either launches the block's next minigame or, after the last one, grants
// the next part (when the block rewards), counts the completion and reports
// "MinigamesBlockFinished"; the caller saves. A launch requested while another is still loading
// its block is ignored with a log line. A block that cannot be played (missing, empty, a random
// slot with nothing to draw, a minigame without a scene) logs a configuration error and brings
// the child back to the menu. Designer field: `_minigamesLoadingScreen`.

#include "engine/routines/Routine.h"
#include "shell/minigames/MinigamesControllerBase.h"

namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}
namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}
namespace Pigmo::Controllers::Analytics {
class AnalyticsController;
}
namespace Pigmo::Configs::Common {
class ScenesConfig;
}

namespace Pigmo::Controllers::Minigames {

class MinigamesController : public MinigamesControllerBase {
public:
    UI::LoadingScreens::LoadingScreenType _minigamesLoadingScreen =
        UI::LoadingScreens::LoadingScreenType::Default;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override {}

    std::shared_ptr<Configs::Minigames::MinigameConfig> GetLaunchedMinigame() const override;
    void LaunchMinigame(const Engine::AssetRef& block) override;
    void LaunchMinigame(const Engine::AssetRef& block,
                        std::shared_ptr<Configs::Minigames::MinigameConfig> minigame) override;
    void RestartLastMinigamesBlock() override;
    void FinishMinigame() override;
    Configs::Saves::Progress::MinigameCustomData* GetCustomData(const std::string& id) override;
    void SaveCustomData(const Configs::Saves::Progress::MinigameCustomData& entry) override;

    bool IsLaunching() const { return _launching; }

private:
    Engine::Routine LaunchRoutine(Engine::AssetRef block,
                                  std::shared_ptr<Configs::Minigames::MinigameConfig> minigame);
    void LaunchOne(std::shared_ptr<Configs::Minigames::MinigameConfig> minigame, bool useBlockScreenType);
    // A launch that cannot go on: the error, then back to the menu.
    void Abandon(const std::string& why);

    bool _launching = false;
    bool _blockHeld = false;  // this controller holds a reference on the launched block
    Loading::LoadingControllerBase* _loadingController = nullptr;
    Saves::SavesControllerBase* _savesController = nullptr;
    Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Analytics::AnalyticsController* _analyticsController = nullptr;
    Configs::Common::ScenesConfig* _scenesConfig = nullptr;
};

}  // namespace Pigmo::Controllers::Minigames
