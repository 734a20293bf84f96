/*
 * Carries one object per owning pointer: begin-drag picks it and stores its offset, each drag
 * event repositions it, and derived surfaces decide the release. Event handlers may destroy the
 * object at any step, so the weak references are tested again after each call out. FlyBack and
 * ClearDrag end the carry, while pointer ownership is released separately by the caller.
 */
#include "components/input/Collider2DDragSurface.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

void Collider2DDragSurface::OnBeginDrag(Engine::UI::PointerEventData& e) {
    if (!TryTakePointer(e)) return;
    Vector2 pointer = WorldPoint(e);
    Engine::Collider2D* collider = nullptr;
    _drag = HitTest<ICollider2D_Drag>(pointer, &collider);
    if (!_drag) return;
    _dragCollider = collider;
    Engine::Transform* t = collider->transform();
    Vector3 p = t->position();
    // Keeps the grab point under the finger. With the object at (3, 2), the pointer at (2.5, 2)
    // and _offset (0, 1), this gives (0.5, 1); a pointer at (4, 4) then puts the object at (4.5,
    // 5).
    _dragOffset = _offset + (Vector2{p.x, p.y} - pointer);
    collider->set_enabled(false);

    Engine::Ref<Engine::Transform> moved = t;
    _drag->OnPointerBeginDrag();
    if (_drag && !StartDrag.Empty()) StartDrag.Raise(_drag.get());
    if (moved && _drag) OnPickedUp(moved.get());
}

void Collider2DDragSurface::OnDrag(Engine::UI::PointerEventData& e) {
    if (!IsOwner(e) || !_drag) return;
    // Raised before the move, so handlers still see the object's previous position.
    if (!Drag.Empty()) Drag.Raise(_drag.get());
    if (!_dragCollider) return;
    Vector2 pointer = WorldPoint(e);
    _dragCollider->transform()->set_position({pointer.x + _dragOffset.x, pointer.y + _dragOffset.y, 0});
}

// Leaves _cancelPosition, _dragOffset and the collider's enabled state untouched; a caller that
// wants the collider on must do that itself.
void Collider2DDragSurface::ClearDrag() {
    _drag.reset();
    _dragCollider.reset();
    _cancelTransform.reset();
    _hadParent = false;
}

void Collider2DDragSurface::RecordReturn(Engine::Transform* moved) {
    _cancelPosition = moved->position();
    _cancelTransform = moved->parent();
    _hadParent = _cancelTransform.get() != nullptr;
}

Vector3 Collider2DDragSurface::ReturnPoint(bool reParent) const {
    // The parent's position is read now, not at pick-up, so a parent that has moved since is
    // followed. If that parent was destroyed, the recorded pick-up position is used.
    return reParent && _hadParent && _cancelTransform ? _cancelTransform->position() : _cancelPosition;
}

void Collider2DDragSurface::FlyBack(Vector3 to, bool wrong, Engine::Event<ICollider2D_Drag*, bool>& before,
                                    Engine::Event<ICollider2D_Drag*, bool>& after) {
    // Local copies outlive ClearDrag below, which runs long before the flight completes.
    InterfaceRef<ICollider2D_Drag> dragRef = _drag;
    Engine::Ref<Engine::Collider2D> collider = _dragCollider;
    Engine::Ref<Engine::Transform> moved = collider ? collider->transform() : nullptr;
    if (dragRef) dragRef->OnPointerDragBeforeCancel(wrong);
    if (dragRef && !before.Empty()) before.Raise(dragRef.get(), wrong);
    if (moved) {
        Engine::Ref<Collider2DDragSurface> self = this;
        // Held as a plain pointer and used only after self is checked, so `after` must be a member
        // of this surface.
        auto* afterEvent = &after;
        Engine::Tweens::Move(moved.get(), to, kReturnDuration)
            ->SetOnComplete([self, dragRef, wrong, afterEvent] {
                if (dragRef) dragRef->OnPointerDragCancel(wrong);
                if (self && dragRef && !afterEvent->Empty()) afterEvent->Raise(dragRef.get(), wrong);
            });
    }
    if (collider) collider->set_enabled(true);
    ClearDrag();
}

}  // namespace Pigmo::Minigames::Components
