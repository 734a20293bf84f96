/*
 * Ends a drag by looking for a slot under the release point, then either places the object there
 * or sends it back. OnEndDrag queries the colliders, consults the veto and each target, and gives
 * the first accepted slot to Place; when no candidate takes the object, FlyBack returns it. Place
 * copies the drag state into weak handles and clears it before handlers run, so the later tween
 * steps work from their captures.
 */
#include "components/input/Collider2D_DragAndMultiDrop.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

void Collider2D_DragAndMultiDrop::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    if (!HasDrag()) {
        ClearDrag();
        return;
    }
    Vector2 test = WorldPoint(e);
    if (_dragCenterDropTest) {
        Vector3 p = _dragCollider->transform()->position();
        test = {p.x, p.y};
    }
    // The offset applies to either test point: an object centred at (2, 1) with an offset of (0,
    // 0.5) is tested at (2, 1.5).
    test = test + _offset;

    _dropCandidates = Query(test);
    bool wrong = false;
    for (Engine::Collider2D* c : _dropCandidates) {
        // The veto and GetTransform run outside code for earlier candidates, which may destroy
        // later ones, so each is checked just before use.
        if (!Engine::IsAlive(c)) continue;
        auto* drop = c->gameObject()->GetComponent<ICollider2D_MultiDrop>();
        if (!drop) continue;
        bool possible =
            !DropIsPossible.HasSubscribers() || DropIsPossible.InvokeLast(true, _drag.get(), drop);
        if (!HasDrag()) break;  // the veto destroyed the object
        // Asked in every case, also after a refusal.
        Engine::Transform* slot = Engine::IsAlive(c) ? drop->GetTransform(test) : nullptr;
        if (!HasDrag()) break;
        if (slot && possible) {
            _dropCandidates.clear();
            Place(c, drop, slot);
            return;
        }
        // Set by a veto, a missing slot or a target destroyed meanwhile. A later candidate can
        // still take the object, so the flag matters only when the loop ends without a placement.
        wrong = true;
    }
    _dropCandidates.clear();
    if (!HasDrag()) {
        ClearDrag();
        return;
    }
    FlyBack(ReturnPoint(_reParent), wrong, DragBeforeCancel, DragCancel);
}

void Collider2D_DragAndMultiDrop::Place(Engine::Collider2D* dropCollider, ICollider2D_MultiDrop* drop,
                                        Engine::Transform* slot) {
    // Everything the later steps need is copied before ClearDrag, because the landing may come
    // after the drag fields have been cleared.
    InterfaceRef<ICollider2D_Drag> dragRef = _drag;
    InterfaceRef<ICollider2D_MultiDrop> dropRef = drop;
    Engine::Ref<Engine::Collider2D> dragCollider = _dragCollider;
    Engine::Ref<Engine::Transform> moved = _dragCollider->transform();
    Engine::Ref<Engine::Transform> target = dropCollider->transform();
    Engine::Ref<Engine::Transform> slotRef = slot;
    Vector3 returnTo = ReturnPoint(_reParent);
    bool reParent = _reParent;
    ClearDrag();

    // Each step tests the handles again, since the call before it may have destroyed either side.
    // The lambda holds a plain `this`, so the tween callback must check `self` before calling it.
    auto land = [this, dragRef, dropRef, slotRef] {
        if (dropRef && dragRef) dropRef->OnPointerDrop(dragRef.get());
        if (dragRef) dragRef->OnPointerDragComplete(dropRef.get());
        if (dragRef && !DropComplete.Empty()) DropComplete.Raise(dragRef.get(), dropRef.get(), slotRef.get());
    };

    if (_noMoveOnComplete) {
        if (reParent && moved && target) moved->SetParent(target.get(), true);
        dragRef->OnPointerDragBeforeComplete(drop);
        if (dragRef && !DropBeforeComplete.Empty()) DropBeforeComplete.Raise(dragRef.get(), drop, slot);
        land();
        return;
    }
    dragRef->OnPointerDragBeforeComplete(drop);
    if (dragRef && !DropBeforeComplete.Empty())
        DropBeforeComplete.Raise(dragRef.get(), dropRef.get(), slotRef.get());
    if (!moved || !slotRef) return;
    Engine::Ref<Collider2D_DragAndMultiDrop> self = this;
    Engine::Tweens::Move(moved.get(), slotRef->position(), kPlaceDuration)
        ->SetOnComplete([self, land, dragRef, dropRef, slotRef, moved, dragCollider, returnTo, reParent] {
            if (!self) return;
            if (dropRef && slotRef) {
                // The new parent is set before `land`, so OnPointerDrop already finds the object
                // under its slot.
                if (reParent && moved) moved->SetParent(slotRef.get(), true);
                land();
                return;
            }
            Engine::Log::Warning(
                "[Collider2D_DragAndMultiDrop] the slot was destroyed before the object landed; it goes back",
                self.get());
            if (dragCollider) dragCollider->set_enabled(true);
            if (!moved) return;
            Engine::Tweens::Move(moved.get(), returnTo, kCancelDuration)->SetOnComplete([self, dragRef] {
                // The cancel reports false because the target had accepted the object. The
                // object's own call needs only the object alive; the event needs the surface too.
                if (dragRef) dragRef->OnPointerDragCancel(false);
                if (self && dragRef && !self->DragCancel.Empty())
                    self->DragCancel.Raise(dragRef.get(), false);
            });
        });
}

}  // namespace Pigmo::Minigames::Components
