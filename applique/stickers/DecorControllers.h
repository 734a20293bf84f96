#pragma once
// The stickers of the applique minigame, all driven by one Collider2D_DragAndCloneDrop:
// - DecorDragCloneController: a sticker lying in a palette. It shows its template's size while
//   dragged and never moves for good; on a drop the scenario places a copy of its template. With
//   `_mirrorAfterPlace` it turns around after every placement.
// - DecorDragController: a sticker placed on the picture (the root of the clone template). It
//   plays its idle animation, stacks through its sorting group and can be moved or dragged off.
// - DecorDropController: the drop area (the picture).
// Skeleton stickers use the animations "idle" (as authored), "idle_1" (mirrored, where there is
// one) and "idle_0" (the pose held in the palette and while dragged); animator stickers use the
// state "Idle". The placement decisions belong to the scenario.
// Designer fields are the public `_` members.

#include <memory>
#include <string>
#include <vector>

#include "components/input/ICollider2D_Drag.h"
#include "components/objects/AnimatedObject.h"
#include "components/objects/BaseObject.h"
#include "engine/animation/Animator.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Pigmo::Minigames::AppliqueColoring {

inline constexpr const char* kIdle = "idle";
inline constexpr const char* kIdleMirrored = "idle_1";
inline constexpr const char* kIdleHeld = "idle_0";
inline constexpr const char* kIdleState = "Idle";

class DecorDragController : public Components::BaseObject, public Components::ICollider2D_Drag {
public:
    int _sortingOrderBoost = 50;
    Engine::Ref<Engine::GameObject> _effectParticleSystem;
    Engine::Ref<Engine::Transform> _scaleTransform;
    bool _idle1Available = false;

    Engine::Transform* ScaleTransform() const { return _scaleTransform.get(); }

    void Initialize(std::span<const std::any> args) override;
    void OnPointerBeginDrag() override;
    void OnPointerDragBeforeCancel(bool) override {}
    void OnPointerDragCancel(bool wrong) override;
    void OnPointerDragBeforeComplete(Components::ICollider2D_Drop*) override {}
    void OnPointerDragComplete(Components::ICollider2D_Drop* drop) override;

    std::string GetAnimName() const;
    void SetSortingOrder(int sortOrder);
    int SortingOrder() const;
    void SetScale(Engine::Vector3 dragScale, bool mirror);
    void Placed();
    void Synch(DecorDragController* synch);
    void ResetAnim();

    const std::vector<Engine::Ref<Engine::SkeletonAnimation>>& Skeletons() const { return _skeletonAnimations; }

private:
    void SetAnimation(const std::string& name);

    std::vector<Engine::Ref<Engine::SkeletonAnimation>> _skeletonAnimations;
    std::vector<Engine::Ref<Engine::Animator>> _animators;
    Engine::Ref<Engine::SortingGroup> _sortingGroup;
    Engine::Ref<Engine::PolygonCollider2D> _polygonCollider2D;
};

class DecorDragCloneController : public Components::AnimatedObject, public Components::ICollider2D_Drag {
public:
    std::shared_ptr<Engine::TemplateAsset> _cloneTemplate;
    int _sortingOrderBoost = 50;
    Engine::Ref<Engine::Transform> _scaleTransform;
    bool _mirrorAfterPlace = false;
    float _targetScale = 1;

    static constexpr float kScaleChildSeconds = 0.2f;
    static constexpr float kScaleSelfSeconds = 0.25f;

    const std::shared_ptr<Engine::TemplateAsset>& CloneTemplate() const { return _cloneTemplate; }
    Engine::Transform* ScaleTransform() const { return _scaleTransform.get(); }
    bool MirrorAfterPlace() const { return _mirrorAfterPlace; }
    Engine::Vector3 DefaultScale() const { return _defaultScale; }

    // args[0]: the sticker's ID (an int).
    void Initialize(std::span<const std::any> args) override;
    void OnPointerBeginDrag() override;
    void OnPointerDragBeforeCancel(bool wrong) override;
    void OnPointerDragCancel(bool wrong) override;
    void OnPointerDragBeforeComplete(Components::ICollider2D_Drop* drop) override;
    void OnPointerDragComplete(Components::ICollider2D_Drop* drop) override;

private:
    void Freeze();
    void Boost(int delta);

    std::vector<Engine::Ref<Engine::SpriteRenderer>> _spriteRenderers;
    std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderers;
    std::vector<Engine::Ref<Engine::SkeletonAnimation>> _skeletonAnimations;
    std::vector<Engine::Ref<Engine::Animator>> _animators;
    Engine::Ref<DecorDragController> _decorDragController;
    Engine::Vector3 _defaultScale{1, 1, 1};
    Engine::Ref<Engine::PolygonCollider2D> _polygonCollider2D;
};

class DecorDropController : public Components::BaseObject, public Components::ICollider2D_Drop {
public:
    void OnPointerDrop(Components::ICollider2D_Drag*) override {}
};

}  // namespace Pigmo::Minigames::AppliqueColoring
