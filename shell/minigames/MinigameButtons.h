#pragma once
// The minigame flow's buttons. MinigameLauncher launches a block (or a random one of several)
// when its button is clicked. MinigameMenuButton leaves a minigame for its menu: the main menu
// when the launched block asks to return there, else the block's own menu scene. Designer fields:
// `launchRandomMinigame`, `configReference`, `configReferences`.

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "shell/utils/EventSubscription.h"

namespace Pigmo::Controllers::Minigames {
class MinigamesControllerBase;
}
namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Configs::Common {
class ScenesConfig;
}

namespace Pigmo::Minigames {

class MinigameLauncher : public Engine::Component {
public:
    bool launchRandomMinigame = false;
    Engine::AssetRef configReference;
    std::vector<Engine::AssetRef> configReferences;
    Engine::Ref<Engine::UI::Button> button;

    void Inject(Engine::DiContainer& c) override;
    void Awake() override;
    void OnDestroy() override;
    virtual void HandleButtonClicking();
    void Setup(Engine::AssetRef reference) { configReference = std::move(reference); }
    void Setup(std::vector<Engine::AssetRef> references) { configReferences = std::move(references); }

private:
    Controllers::Minigames::MinigamesControllerBase* minigamesController = nullptr;
    Engine::EventConnection _click;
};

// OnExitMainMenu is also raised when the app quits in a minigame (the window closed, a signal):
// the minigame saves as it does when the child leaves through the menu.
class MinigameMenuButton : public Engine::Component {
public:
    Engine::Event<> OnExitMainMenu;

    void Inject(Engine::DiContainer& c) override;
    void Awake() override;
    void LoadMenu();

private:
    Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* _minigamesController = nullptr;
    Configs::Common::ScenesConfig* _scenesConfig = nullptr;
    Utils::EventSubscription<> _quitting;
    bool _exited = false;
};

}  // namespace Pigmo::Minigames
