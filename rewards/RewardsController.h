#pragma once
// The reward flow of a minigame scene, after every finished minigame (TryShow): nothing while the
// block goes on, the block's after-completion rule when it gives no reward, else the reward
// window with the state of the current type (the received part, or the closing state once every
// part has been received). From the window the child goes on to the rewards scene, or for an
// empty reward straight to the after-completion rule. The scene is left at most once: the first
// way on makes the window not interactable and later requests are ignored. A scene without a
// window goes on at once as the window's way on would. Designer fields:
// `_debugCollectiblePartConfig`, `_window`, `_statesRoot`, `_menuButton`.

#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "rewards/states/StateType.h"
#include "shell/collections/CollectibleConfigs.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/RewardsControllerBase.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}

namespace Pigmo::Minigames::Rewards {

class RewardsController : public RewardsControllerBase {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;

    PartPtr _debugCollectiblePartConfig;
    Engine::Ref<UI::Windows::Window> _window;
    Engine::Ref<Engine::Transform> _statesRoot;
    Engine::Ref<MinigameMenuButton> _menuButton;

    void Inject(Engine::DiContainer& c) override;

    void TryShow() override;
    void LaunchNextScene();
    void LoadRewardsScene();
    PartPtr GetLastCollectibleConfig() const;
    StateType GetCurrentStateType(const PartPtr& part) const;
    void InitializeStates();

    // True once a way on has left (or is leaving) the scene.
    bool hasLeft() const { return _hasLeft; }

private:
    // Marks the scene as left; false when it already was.
    bool Leave();

    Configs::Common::ScenesConfig* _scenesConfig = nullptr;
    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* _minigamesController = nullptr;
    Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
    bool _shown = false;
    bool _hasLeft = false;
};

}  // namespace Pigmo::Minigames::Rewards
