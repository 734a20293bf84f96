#pragma once
// The reward flow of a minigame scene, after every finished minigame (TryShow): nothing while the
// block goes on, the block's after-completion rule when it gives no reward, else the reward
// window. From the window the child goes on to the rewards scene, or for an empty reward straight
// to the after-completion rule. Until the scene's reward window is set, a rewarding block goes on
// as the window's way on would. Designer fields: `_debugCollectiblePartConfig`, `_menuButton`.

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "shell/collections/CollectibleConfigs.h"
#include "shell/minigames/MinigameButtons.h"

namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}

namespace Pigmo::Minigames::Rewards {

class RewardsController : public Engine::Component {
public:
    std::shared_ptr<Configs::Collectibles::CollectiblePartConfig> _debugCollectiblePartConfig;
    Engine::Ref<MinigameMenuButton> _menuButton;
    // Shows the reward window; empty until the scene has one.
    std::function<void()> _showWindow;

    void Inject(Engine::DiContainer& c) override;

    void TryShow();
    void LaunchNextScene();
    void LoadRewardsScene();
    std::shared_ptr<Configs::Collectibles::CollectiblePartConfig> GetLastCollectibleConfig() const;

private:
    Configs::Common::ScenesConfig* _scenesConfig = nullptr;
    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* _minigamesController = nullptr;
    Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
};

}  // namespace Pigmo::Minigames::Rewards
