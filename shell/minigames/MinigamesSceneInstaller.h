#pragma once
// Binds a minigame scene's reward controller and minigame tutorial controller in the scene's
// container. The scene builder calls InstallBindings once its objects exist, before the scene's
// components are injected. Designer fields: `_rewardsController`, `_tutorialController`.

#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/Component.h"
#include "shell/minigames/RewardsControllerBase.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames {

class MinigamesSceneInstaller : public Engine::Component {
public:
    Engine::Ref<RewardsControllerBase> _rewardsController;
    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> _tutorialController;

    void InstallBindings(Engine::DiContainer& container) {
        if (_rewardsController)
            container.Bind<RewardsControllerBase, RewardsControllerBase>(_rewardsController.get());
        if (_tutorialController)
            container.Bind<Tutorials::Minigames::MinigameTutorialController,
                           Tutorials::Minigames::MinigameTutorialController>(_tutorialController.get());
    }
};

}  // namespace Pigmo::Minigames
