#pragma once
// The common contract of every minigame: the manager initialises it with the launched minigame,
// starts it once its level is loaded, and hears when it has finished. A minigame overrides
// StartScenario (calling this base first), sets up its level through GetCurrentLevelConfig and
// calls FinishScenario once the child is done. The level is chosen once per run (at random when
// the minigame says so) and cleared by FinishScenario. Designer field: `_contentRootTransform`.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "shell/minigames/configs/LevelConfig.h"
#include "shell/minigames/configs/MinigameConfig.h"

namespace Pigmo::Tutorials::Minigames {
class MinigameTutorialController;
}

namespace Pigmo::Minigames {

class ScenarioManager : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _contentRootTransform;
    Engine::Event<> OnStarted, OnUpdated, OnFinished;
    std::shared_ptr<Configs::Minigames::MinigameConfig> minigameConfig;
    int32_t currentLevelIndex = -1;
    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> tutorialController;

    void Inject(Engine::DiContainer& c) override;

    virtual void InitializeScenario(std::shared_ptr<Configs::Minigames::MinigameConfig> config);
    virtual void StartScenario() { OnStarted.Raise(); }
    virtual void UpdateScenario() { OnUpdated.Raise(); }
    virtual void FinishScenario();
    virtual int GetCurrentLevelIndex();
    // The chosen level when it is loaded and a level configuration; none otherwise.
    virtual std::shared_ptr<Configs::Levels::LevelConfig> GetCurrentLevelConfig();
    virtual void DebugMinigameFinish() {}
};

}  // namespace Pigmo::Minigames
