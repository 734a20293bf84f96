#pragma once
// The button of the reward window that shows the received part: the part view for a real part,
// the empty view for the empty reward. Exactly one of the empty view's alternative pictures is
// shown, drawn at random each time. A real part whose collectible cannot be found (or is not
// loaded) is logged and shown as the empty view, so the child never sees a blank frame.
// The animal's name shows under a real part. Designer fields: _rewardPartView, _emptyView,
// _emptyObjects, _nameLabel.

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "rewards/views/RewardPartView.h"

namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}
namespace Pigmo::Controllers::Assets {
class AssetsController;
}

namespace Pigmo::Minigames::Rewards {

class RewardButton : public Engine::Component {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;

    Engine::Ref<Pigmo::Rewards::Scripts::Views::RewardPartView> _rewardPartView;
    Engine::Ref<Engine::GameObject> _emptyView;
    std::vector<Engine::Ref<Engine::GameObject>> _emptyObjects;
    Engine::Ref<Engine::UI::Text> _nameLabel;

    void Inject(Engine::DiContainer& c) override;
    void Initialize(PartPtr part);
    void UpdateView(bool isEmpty);
    const PartPtr& collectiblePartConfig() const { return _collectiblePartConfig; }
    // The empty view is what the child saw, for the empty reward or a part that could not be
    // shown; the window's way on then goes on as for the empty reward.
    bool ShowsEmpty() const { return _showsEmpty; }

private:
    // False when the part's collectible cannot be shown.
    bool InitializeRewardPartView();

    PartPtr _collectiblePartConfig;
    bool _showsEmpty = false;
    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Controllers::Assets::AssetsController* _assetsController = nullptr;
};

}  // namespace Pigmo::Minigames::Rewards
