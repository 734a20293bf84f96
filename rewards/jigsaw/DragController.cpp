/*
 * Fits four unit-sized side meshes to a piece's cell, maps them to its part of the picture, and
 * drives the piece's animation, size, shadow and sorting order. Initialize expects the side meshes
 * to be assigned and the piece to stand at its board position, because Setup reads both. Size
 * changes share one tween handle, so a new request replaces the running one. The drag callbacks
 * touch only the order and the shadow.
 */
#include "rewards/jigsaw/DragController.h"

#include "core/asyncs/Timeline.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "rewards/jigsaw/DropController.h"

namespace Pigmo::Minigames::Rewards {

using Engine::Vector2;
using Engine::Vector3;
using Tavo::Core::Asyncs::Promise;

void DragController::Initialize(int id, Engine::MaterialPtr material, Vector3 reducedScale, Vector2 cellSize,
                                Vector2 cameraSize) {
    _id = id;
    _reducedScale = reducedScale;
    _animator = GetComponent<Engine::Animator>();
    _sortingGroup = GetComponent<Engine::SortingGroup>();
    transform()->set_localScale(_reducedScale);
    if (_effectObject) _effectObject->SetActive(false);
    for (auto& filter : _meshFilters)
        if (filter)
            if (auto* renderer = filter->GetComponent<Engine::MeshRenderer>())
                renderer->set_sharedMaterial(material);
    Setup(cellSize, cameraSize);
}

void DragController::Setup(Vector2 cellSize, Vector2 cameraSize) {
    if (auto* box = GetComponent<Engine::BoxCollider2D>()) box->set_size(cellSize);
    Vector3 p = transform()->localPosition();
    float w = cellSize.x, h = cellSize.y, cw = cameraSize.x, ch = cameraSize.y;
    for (int k = 0; k < kSides; ++k) {
        auto& filter = _meshFilters[size_t(k)];
        if (!filter) continue;
        const Engine::MeshPtr& mesh = filter->mesh();
        // The shadow takes the same mesh object before it is edited, so the scaling below shows in
        // both without a second pass.
        if (auto& shadow = _shadowMeshFilters[size_t(k)]) shadow->set_sharedMesh(mesh);
        mesh->name = kGeneratedMeshName;
        mesh->uv.resize(mesh->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            // The unscaled vertex is kept, since both results derive from it. With a 10 x 7 cell
            // at (-5, 3.5) and a 20 x 14 view, vertex (0.5, -0.5) gets uv ((10 + 5 - 5) / 20, (7 -
            // 3.5 + 3.5) / 14) = (0.5, 0.5), the picture's centre.
            Vector3 v = mesh->vertices[i];
            // The board point under the vertex, in the capture camera's view centred on the board.
            mesh->uv[i] = cw > 0 && ch > 0
                              ? Vector2{(cw / 2 + v.x * w + p.x) / cw, (ch / 2 + v.y * h + p.y) / ch}
                              : Vector2{};
            mesh->vertices[i] = {v.x * w, v.y * h, 0};
        }
        mesh->RecalculateBounds();
        mesh->MarkChanged();
    }
}

Promise<> DragController::Show(bool instant) {
    return Detail::SetVisible(_animator.get(), true, instant, this);
}
Promise<> DragController::Hide() { return Detail::SetVisible(_animator.get(), false, false, this); }

void DragController::ScaleTo(Vector3 scale) {
    if (_scaleTween) _scaleTween->Kill();
    _scaleTween = Engine::Tweens::Scale(transform(), scale, kSizeDuration);
}

void DragController::SizeOriginal(bool instant) {
    if (instant) {
        // A tween left running would overwrite the scale set here on its next step.
        if (_scaleTween) _scaleTween->Kill();
        _scaleTween.reset();
        transform()->set_localScale(_originalScale);
        return;
    }
    ScaleTo(_originalScale);
}

void DragController::SizeReduced() { ScaleTo(_reducedScale); }

void DragController::HideShadow() {
    if (_shadowRoot) _shadowRoot->gameObject()->SetActive(false);
}

Promise<> DragController::RunEffect() {
    // The coroutine keeps its own reference, so after the delay it reads no member of the piece.
    Engine::Ref<Engine::GameObject> effect = _effectObject;
    if (effect) effect->SetActive(true);
    co_await Tavo::Core::Asyncs::Timeline::Delay(kEffectDuration);
    if (effect) effect->SetActive(false);
}

void DragController::SetOrder(int order) {
    if (_sortingGroup) _sortingGroup->set_sortingOrder(order);
}

void DragController::OnPointerBeginDrag() { SetOrder(kDraggedOrder); }

void DragController::OnPointerDragCancel(bool) { SetOrder(0); }

void DragController::OnPointerDragComplete(Components::ICollider2D_Drop*) {
    SetOrder(0);
    if (!_shadowRoot) return;
    Engine::Ref<Engine::Transform> shadow = _shadowRoot;
    Engine::Tweens::LocalMove(shadow.get(), {0, 0, 0}, kShadowDuration)->SetOnComplete([shadow] {
        if (shadow) shadow->gameObject()->SetActive(false);
    });
}

}  // namespace Pigmo::Minigames::Rewards
