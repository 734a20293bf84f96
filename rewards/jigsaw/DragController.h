#pragma once
// One jigsaw piece: the dragged side of the drag-and-drop protocol. Four side meshes (top,
// bottom, left, right), authored in cell units around the cell centre, are copied, scaled to the
// cell and mapped into the capture camera's view, so the piece shows its part of the picture;
// the shadow shows the same copies, the edge sprites draw its outline. While dragged the piece's
// sorting group lifts it to order 100. All pieces of a board share one material, so one fade
// reaches them all. Show and Hide complete when the animator enters "Visible" or "Hidden" on
// layer 0 (a call on an object already in that state waits for the next entry).
// Designer fields: `_groupRoot`, `_edgeRoot`, `_shadowRoot`, `_meshFilters`,
// `_edgeSpriteRenderers`, `_shadowMeshFilters`, `_effectObject`.

#include <array>

#include "components/input/ICollider2D_Drag.h"
#include "core/asyncs/Promise.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Pigmo::Minigames::Rewards {

class DragController : public Engine::Component, public Components::ICollider2D_Drag {
public:
    static constexpr int kSides = 4;
    static constexpr const char* kGeneratedMeshName = "Brainlet_GeneratedMesh";
    static constexpr int kDraggedOrder = 100;
    static constexpr float kSizeDuration = 0.25f;
    static constexpr float kShadowDuration = 0.25f;
    static constexpr float kEffectDuration = 1.5f;

    Engine::Ref<Engine::Transform> _groupRoot;
    Engine::Ref<Engine::Transform> _edgeRoot;
    Engine::Ref<Engine::Transform> _shadowRoot;
    std::array<Engine::Ref<Engine::MeshFilter>, kSides> _meshFilters;
    std::array<Engine::Ref<Engine::SpriteRenderer>, kSides> _edgeSpriteRenderers;
    std::array<Engine::Ref<Engine::MeshFilter>, kSides> _shadowMeshFilters;
    Engine::Ref<Engine::GameObject> _effectObject;

    int ID() const { return _id; }
    Engine::Transform* EdgeRoot() const { return _edgeRoot.get(); }
    const std::array<Engine::Ref<Engine::MeshFilter>, kSides>& MeshFilters() const { return _meshFilters; }
    const std::array<Engine::Ref<Engine::SpriteRenderer>, kSides>& EdgeSpriteRenderers() const {
        return _edgeSpriteRenderers;
    }
    const std::array<Engine::Ref<Engine::MeshFilter>, kSides>& ShadowMeshFilters() const {
        return _shadowMeshFilters;
    }
    Engine::Vector3 ReducedScale() const { return _reducedScale; }
    Engine::Vector3 OriginalScale() const { return _originalScale; }
    Engine::SortingGroup* sortingGroup() const { return _sortingGroup.get(); }

    void Initialize(int id, Engine::MaterialPtr material, Engine::Vector3 reducedScale,
                    Engine::Vector2 cellSize, Engine::Vector2 cameraSize);
    void Setup(Engine::Vector2 cellSize, Engine::Vector2 cameraSize);
    void DeInitialize() {}
    void Finish() {}

    Tavo::Core::Asyncs::Promise<> Show(bool instant);
    Tavo::Core::Asyncs::Promise<> Hide();
    void SizeOriginal(bool instant);
    void SizeReduced();
    void HideShadow();
    Tavo::Core::Asyncs::Promise<> RunEffect();

    void OnPointerBeginDrag() override;
    void OnPointerDragBeforeCancel(bool) override {}
    void OnPointerDragCancel(bool wrong) override;
    void OnPointerDragBeforeComplete(Components::ICollider2D_Drop*) override {}
    void OnPointerDragComplete(Components::ICollider2D_Drop* drop) override;

private:
    void SetOrder(int order);
    void ScaleTo(Engine::Vector3 scale);

    int _id = -1;
    Engine::Ref<Engine::SortingGroup> _sortingGroup;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Vector3 _reducedScale{1, 1, 1};
    Engine::Vector3 _originalScale{1, 1, 1};
    Engine::TweenPtr _scaleTween;
};

}  // namespace Pigmo::Minigames::Rewards
