/*
 * Turns a release into a placement or a flight back, and lets code request the same placement
 * through AutoDrag. OnEndDrag picks the target and hands it to Place, which notifies both sides,
 * moves the piece if configured to, and lands it. The drag record is cleared as soon as the tween
 * starts, so the completion callbacks work only from captured weak references. A target lost in
 * flight leads to a second tween and a cancel.
 */
#include "components/input/Collider2D_DragAndDrop.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

namespace {
// Reaches the collider by cross-casting the interface to its component. Returns null when the
// pointer is null, when the object is not a component, or when it has no 2D collider.
template <class I>
Engine::Collider2D* ColliderOfInterface(I* i) {
    auto* c = dynamic_cast<Engine::Component*>(i);
    return c ? c->GetComponent<Engine::Collider2D>() : nullptr;
}
}  // namespace

void Collider2D_DragAndDrop::SetActive(bool act) { gameObject()->SetActive(act); }

void Collider2D_DragAndDrop::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    if (!_drag || !_dragCollider) {
        ClearDrag();
        return;
    }
    Vector2 test = WorldPoint(e);
    if (_dragCenterDropTest) {
        Vector3 p = _dragCollider->transform()->position();
        test = {p.x, p.y};
    }
    // The offset is added in both modes. A pointer at (2, 2) with _offset (0, 1) tests (2, 3), the
    // spot that was aimed at rather than the one under the finger.
    test = test + _offset;

    // The veto may run queries of its own: walk a copy of this query's colliders.
    _dropCandidates = Query(test);
    // Becomes true once some target refuses. It reaches the cancel callbacks only if no later
    // target accepts.
    bool wrong = false;
    for (Engine::Collider2D* c : _dropCandidates) {
        if (!Engine::IsAlive(c)) continue;
        auto* drop = c->gameObject()->GetComponent<ICollider2D_Drop>();
        if (!drop) continue;
        if (!DropIsPossible.HasSubscribers() || DropIsPossible.InvokeLast(true, _drag.get(), drop)) {
            // Leaves the loop for the check below, which forgets the drag without any cancel
            // callbacks.
            if (!_drag || !_dragCollider) break;  // the veto destroyed the piece
            Place(_dragCollider.get(), _drag.get(), c, drop);
            return;
        }
        wrong = true;
    }
    _dropCandidates.clear();
    if (!_drag || !_dragCollider) {
        ClearDrag();
        return;
    }
    FlyBack(ReturnPoint(_reParent), wrong, DragBeforeCancel, DragCancel);
}

void Collider2D_DragAndDrop::AutoDrag(ICollider2D_Drag* drag, ICollider2D_Drop* drop) {
    Engine::Collider2D* dragCollider = ColliderOfInterface(drag);
    Engine::Collider2D* dropCollider = ColliderOfInterface(drop);
    if (!dragCollider || !dropCollider) {
        Engine::Log::Error(
            "[Collider2D_DragAndDrop] AutoDrag needs a draggable and a target with 2D colliders", this);
        return;
    }
    Place(dragCollider, drag, dropCollider, drop);
}

// Shared by finger drops and AutoDrag, so it takes the piece as arguments and consults _drag's
// record only for the return point.
void Collider2D_DragAndDrop::Place(Engine::Collider2D* dragCollider, ICollider2D_Drag* drag,
                                   Engine::Collider2D* dropCollider, ICollider2D_Drop* drop) {
    InterfaceRef<ICollider2D_Drag> dragRef = drag;
    InterfaceRef<ICollider2D_Drop> dropRef = drop;
    Engine::Ref<Engine::Transform> moved = dragCollider->transform();
    Engine::Ref<Engine::Transform> target = dropCollider->transform();
    Engine::Ref<Engine::Collider2D> dropColliderRef = dropCollider;
    bool reParent = _reParent;

    // Where the piece goes back to if the target is gone when it lands.
    Vector3 returnTo = moved->position();
    // A carried piece is now where the finger left it, so its origin comes from the pick-up
    // record. A piece placed by AutoDrag has not moved yet, and its current position is the
    // origin.
    if (dragCollider == _dragCollider.get()) returnTo = ReturnPoint(_reParent);

    auto reparent = [moved, target, reParent] {
        if (reParent && moved && target) moved->SetParent(target.get(), true);
    };
    // Captures a bare this, so it may be called only directly from here or after self has been
    // checked, as the tween callback does.
    auto land = [this, dragRef, dropRef] {
        if (dropRef && dragRef) dropRef->OnPointerDrop(dragRef.get());
        if (dragRef) dragRef->OnPointerDragComplete(dropRef.get());
        if (dragRef && !DragComplete.Empty()) DragComplete.Raise(dragRef.get(), dropRef.get());
    };

    // Without a flight the piece changes parent before the BeforeComplete callbacks; with one, it
    // changes parent only on arrival.
    if (_noMoveOnComplete) reparent();
    if (dragRef) dragRef->OnPointerDragBeforeComplete(drop);
    if (dragRef && !DragBeforeComplete.Empty()) DragBeforeComplete.Raise(dragRef.get(), dropRef.get());
    if (_noMoveOnComplete) {
        land();
    } else if (moved && target) {
        Engine::Ref<Engine::Collider2D> dragColliderRef = dragCollider;
        Engine::Ref<Collider2D_DragAndDrop> self = this;
        // The destination is read once, when the flight starts.
        Engine::Tweens::Move(moved.get(), target->position(), kPlaceDuration)
            ->SetOnComplete([self, reparent, land, dropRef, dragRef, moved, dragColliderRef, returnTo] {
                if (!self) return;
                if (dropRef) {
                    reparent();
                    land();
                    return;
                }
                // The target went while the piece flew to it: nothing is left to land on.
                Engine::Log::Warning(
                    "[Collider2D_DragAndDrop] the drop target was destroyed before the piece landed; it goes "
                    "back",
                    self.get());
                // The collider has been off since pick-up, so it must come back on for a piece
                // that returns.
                if (dragColliderRef) dragColliderRef->set_enabled(true);
                Engine::Tweens::Move(moved.get(), returnTo, kCancelDuration)->SetOnComplete([self, dragRef] {
                    // This late cancel reports false, since the target had accepted the piece, and
                    // comes without the BeforeCancel callbacks.
                    if (dragRef) dragRef->OnPointerDragCancel(false);
                    if (self && dragRef && !self->DragCancel.Empty())
                        self->DragCancel.Raise(dragRef.get(), false);
                });
            });
    }
    // Done while the piece is still in flight, not on landing. The weak reference covers a target
    // destroyed by the handlers above.
    if (dropColliderRef) dropColliderRef->set_enabled(false);
    ClearDrag();
}

}  // namespace Pigmo::Minigames::Components
