#pragma once
// One received part of a collectible animal: the animal (its skeleton over its small background)
// seen through the mask of that part, centred on the view's position (with the 1.1 factor of the
// mask position). The view knows when it is held and when it overlaps its own part's mask;
// nothing in the game moves it. Designer fields: _mainRenderer, _backgroundSpriteRenderer,
// _masksController, _sortingGroup; callbacks OnDraggingStarted, OnDraggingFinished,
// OnDraggingCompleted.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/EventSystem.h"
#include "rewards/controllers/MasksController.h"

namespace Pigmo::Rewards::Scripts::Views {

class RewardPartView : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler,
                       public Engine::TriggerHandler2D {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;
    using CollectiblePtr = std::shared_ptr<Configs::Collectibles::CollectibleConfig>;

    bool IsDragging = false;
    bool IsDraggingFinished = false;
    Engine::Ref<Engine::SkeletonAnimation> _mainRenderer;
    Engine::Ref<Engine::SpriteRenderer> _backgroundSpriteRenderer;
    Engine::Ref<Controllers::MasksController> _masksController;
    Engine::Ref<Engine::SortingGroup> _sortingGroup;
    std::function<void()> OnDraggingStarted;
    std::function<void()> OnDraggingFinished;
    std::function<void(RewardPartView&)> OnDraggingCompleted;

    // With no collectible only the part is kept. A collectible whose skeleton or small
    // background is not loaded is shown without it, with one error naming what is missing.
    void Initialize(PartPtr part, CollectiblePtr collectible);
    void UpdateSnapPosition();
    Engine::Vector3 GetPosition() const;
    void SetPosition(Engine::Vector3 p);
    void ReturnToSnapPosition(float duration);
    int GetPartIndex() const { return _collectiblePartConfig ? _collectiblePartConfig->Index() : -1; }
    // The number between the first and the second "_" of the mask object's name (to the end
    // without a second); none when it is not a decimal integer.
    static std::optional<int> GetMaskIndex(std::string_view maskName);
    void SetActive(bool active);

    void OnPointerDown(Engine::UI::PointerEventData&) override;
    void OnPointerUp(Engine::UI::PointerEventData&) override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;

private:
    void InitializeMainRenderer();
    void InitializeMasksController();
    void CenterRewardView();
    bool IsOwnMask(Engine::Collider2D* other) const;

    PartPtr _collectiblePartConfig;
    CollectiblePtr _collectibleConfig;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Vector3 _snapPosition;
};

}  // namespace Pigmo::Rewards::Scripts::Views
