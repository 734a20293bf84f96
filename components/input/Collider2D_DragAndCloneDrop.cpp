/*
 * Resolves a release by asking the targets under the object in query order, then going to DropOn
 * for the first accepted one or to Cancel. Both copy what they need and clear the drag record
 * before calling handlers, because their endings may run later from a tween. ShouldCancel then
 * chooses between finishing on the spot and returning to the local position saved at pick-up.
 */
#include "components/input/Collider2D_DragAndCloneDrop.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

void Collider2D_DragAndCloneDrop::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    if (!HasDrag()) {
        ClearDrag();
        return;
    }
    Vector3 p = _dragCollider->transform()->position();
    // The veto may run queries of its own: walk a copy of this query's colliders.
    _dropCandidates = Query({p.x, p.y});
    // Tells a refused drop from a release over nothing. Two refusing targets give Cancel(true), no
    // target gives Cancel(false), and a refusal followed by an acceptance goes to DropOn, where
    // the flag plays no part.
    bool wrong = false;
    for (Engine::Collider2D* c : _dropCandidates) {
        // A veto call for an earlier candidate may have destroyed this one.
        if (!Engine::IsAlive(c)) continue;
        auto* drop = c->gameObject()->GetComponent<ICollider2D_Drop>();
        if (!drop) continue;
        if (!DropIsPossible.HasSubscribers() || DropIsPossible.InvokeLast(true, _drag.get(), drop)) {
            if (!HasDrag()) break;  // the veto destroyed the object
            _dropCandidates.clear();
            DropOn(drop);
            return;
        }
        wrong = true;
    }
    _dropCandidates.clear();
    if (!HasDrag()) {
        ClearDrag();
        return;
    }
    Cancel(wrong);
}

bool Collider2D_DragAndCloneDrop::AskShouldCancel(ICollider2D_Drag* drag, ICollider2D_Drop* drop) {
    // With no subscriber the answer stays true, so by default the object returns.
    bool cancel = true;
    if (!ShouldCancel.Empty()) ShouldCancel.Raise(drag, drop, cancel);
    return cancel;
}

// Expects a live drag, which OnEndDrag has just checked; the first call on dragRef relies on it.
void Collider2D_DragAndCloneDrop::DropOn(ICollider2D_Drop* drop) {
    InterfaceRef<ICollider2D_Drag> dragRef = _drag;
    InterfaceRef<ICollider2D_Drop> dropRef = drop;
    Engine::Ref<Engine::Collider2D> collider = _dragCollider;
    // Copied because a handler or a later pick-up can replace _cancelPosition before it is used.
    Vector3 back = _cancelPosition;
    ClearDrag();

    dragRef->OnPointerDragBeforeComplete(drop);
    if (dragRef && !DropBeforeComplete.Empty()) DropBeforeComplete.Raise(dragRef.get(), dropRef.get());
    if (!dragRef) return;
    bool cancel = AskShouldCancel(dragRef.get(), dropRef.get());

    Engine::Ref<Collider2D_DragAndCloneDrop> self = this;
    // Runs either at once or when the pop ends, so it holds weak references and tests them again
    // between callbacks.
    auto land = [self, dragRef, dropRef, collider] {
        if (!self || !dragRef) return;
        if (!dropRef) {
            // Nothing is left to land on: the drop ends as a cancel.
            Engine::Log::Warning(
                "[Collider2D_DragAndCloneDrop] the drop target was destroyed before the drop ended; it ends "
                "as a cancel",
                self.get());
            if (collider) collider->set_enabled(true);
            dragRef->OnPointerDragCancel(false);
            if (dragRef && !self->DragCancel.Empty()) self->DragCancel.Raise(dragRef.get(), false);
            return;
        }
        dropRef->OnPointerDrop(dragRef.get());
        if (dragRef) dragRef->OnPointerDragComplete(dropRef.get());
        if (dragRef && !self->DropComplete.Empty()) self->DropComplete.Raise(dragRef.get(), dropRef.get());
        // Enabled last, so on a returned drop the collider stays off for the whole pop.
        if (collider) collider->set_enabled(true);
    };
    if (!cancel) {
        land();
        return;
    }
    if (!collider) return;
    Engine::Transform* t = collider->transform();
    // The saved position is local, so it is restored relative to whatever parent the object has
    // now.
    t->set_localPosition(back);
    t->set_localScale({0, 0, 0});
    Engine::Tweens::Scale(t, Vector3{1, 1, 1}, kPopDuration)
        ->SetEase(Engine::Ease::OutBounce)
        ->SetOnComplete(land);
}

// Like DropOn, needs a live drag on entry.
void Collider2D_DragAndCloneDrop::Cancel(bool wrong) {
    InterfaceRef<ICollider2D_Drag> dragRef = _drag;
    Engine::Ref<Engine::Collider2D> collider = _dragCollider;
    Vector3 back = _cancelPosition;
    ClearDrag();

    dragRef->OnPointerDragBeforeCancel(wrong);
    if (dragRef && !DragBeforeCancel.Empty()) DragBeforeCancel.Raise(dragRef.get(), wrong);
    if (!dragRef) return;
    // The null target is how subscribers recognise a cancel rather than a drop.
    bool cancel = AskShouldCancel(dragRef.get(), nullptr);

    Engine::Ref<Collider2D_DragAndCloneDrop> self = this;
    auto finish = [self, dragRef, wrong] {
        if (dragRef) dragRef->OnPointerDragCancel(wrong);
        if (self && dragRef && !self->DragCancel.Empty()) self->DragCancel.Raise(dragRef.get(), wrong);
    };
    if (!cancel) {
        finish();
    } else if (collider) {
        Engine::Tweens::LocalMove(collider->transform(), back, kCancelDuration)->SetOnComplete(finish);
    }
    // Not tied to finish: the collider comes back on while the return flight is still running,
    // unlike in DropOn.
    if (collider) collider->set_enabled(true);
}

}  // namespace Pigmo::Minigames::Components
