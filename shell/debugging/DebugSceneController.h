#pragma once
// The debugging scene's controller: its operations sit behind the scene's buttons. Clearing the
// saves reloads the debugging scene over fresh records; the others change the records in place.
// Designer fields: _tutorialConfigs (the tutorials "complete" marks done), _rateUsWindow.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "shell/loading/SceneControllerBase.h"
#include "shell/tutorials/TutorialConfig.h"
#include "shell/ui/windows/rateus/RateUsWindow.h"

namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}
namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}
namespace Pigmo::Configs::Common {
class ScenesConfig;
}

namespace Pigmo::Sections::StaticColoring {

class DebugSceneController : public Controllers::Scenes::SceneControllerBase {
public:
    std::vector<Configs::Tutorials::TutorialConfigPtr> _tutorialConfigs;
    Engine::Ref<UI::Windows::RateUs::RateUsWindow> _rateUsWindow;

    void Inject(Engine::DiContainer& container) override;
    void Initialize() override {}

    void RemoveSaves();
    void UnlockAllCollectibles();
    void CompleteTutorials();
    void ResetTutorials();
    void ShowRateUsWindow();

private:
    Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
    Controllers::Saves::SavesControllerBase* _savesController = nullptr;
    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    const Configs::Common::ScenesConfig* _scenesConfig = nullptr;
};

}  // namespace Pigmo::Sections::StaticColoring
