#pragma once
// A whole collectible with its received parts: the animal drawn in colour through the masks of
// the received parts over its filled silhouette, and once every mask is attached the full
// animation with the title. The part given at Initialize is the one just received and not yet
// attached: its mask stays hidden until Attach. Designer fields: _idleKey, _animationKey,
// _mainRenderer, _blockedRenderer, _blockedMeshRenderer, _rectTransform, _masksController, _back,
// _titleLabel.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/controllers/MasksController.h"
#include "shell/collections/scene/SkeletonRendererView.h"

namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}

namespace Pigmo::Rewards::Scripts::Views {

class RewardView : public Engine::Component {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;
    using CollectiblePtr = std::shared_ptr<Configs::Collectibles::CollectibleConfig>;

    std::string _idleKey = "idle";
    std::string _animationKey = "idle_0";
    Engine::Ref<Engine::SkeletonAnimation> _mainRenderer;
    Engine::Ref<Pigmo::Views::SkeletonRendererView> _blockedRenderer;
    Engine::Ref<Engine::Renderer> _blockedMeshRenderer;
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
    Engine::Ref<Controllers::MasksController> _masksController;
    Engine::Ref<Engine::GameObject> _back;
    Engine::Ref<Engine::UI::Text> _titleLabel;

    Controllers::MasksController* MasksController() const { return _masksController.get(); }

    void Inject(Engine::DiContainer& c) override;
    // Without a collectible it logs and stays as it was.
    void Initialize(PartPtr part, CollectiblePtr collectible);
    void InitializeRenderers();
    void InitializeTitleLabel();
    void InitializeMasksController();
    void SetActive(bool active);
    bool IsAllReceivedAndAttached() const;
    bool IsAllAttached() const;
    void Attach(int index);
    void SetPuzzlesState();

    bool isAllReceivedAndAttached() const { return _isAllReceivedAndAttached; }

private:
    PartPtr _collectiblePartConfig;
    CollectiblePtr _collectibleConfig;
    bool _isAllReceivedAndAttached = false;
    Pigmo::Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
};

}  // namespace Pigmo::Rewards::Scripts::Views
