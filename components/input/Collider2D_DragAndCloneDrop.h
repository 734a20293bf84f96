#pragma once
// The drag surface of the picture decorations. It speaks the drag-and-drop protocol with the
// same draggables and targets, but never moves an object onto its target and never re-parents
// it: a release leaves the object where the finger let go, tests the drop at the object's own
// position (without the offset), and the owner decides through ShouldCancel, on every drop and
// every cancel, whether the object stays there (`cancel` cleared) or returns. A returned drop
// jumps back to its pick-up place and pops in from nothing (0.5 s, OutBounce) and still reaches
// the target when the pop ends; a returned cancel flies back over 0.3 s. The target's collider
// is never disabled and the object's is always enabled again. Busy is true while a finger holds
// the surface, from its begin-drag to its end-drag, whether or not it picked anything up.
// Sound form kept here: a target destroyed during the pop is not called; the drop ends as a
// cancel (OnPointerDragCancel, DragCancel) instead of landing on nothing.
// Designer fields: `_raycastMask`, `_offset`.

#include <vector>

#include "components/input/Collider2DDragSurface.h"
#include "components/input/Delegate.h"
#include "engine/core/Event.h"

namespace Pigmo::Minigames::Components {

class Collider2D_DragAndCloneDrop : public Collider2DDragSurface {
public:
    using CheckDropPossibleDelegate = Delegate<bool(ICollider2D_Drag*, ICollider2D_Drop*)>;
    // (drag, the accepting target or none on a cancel, cancel): each subscriber sees the value the
    // previous one left; the final value counts.
    using ShouldCancelDelegate = Engine::Event<ICollider2D_Drag*, ICollider2D_Drop*, bool&>;

    CheckDropPossibleDelegate DropIsPossible;
    ShouldCancelDelegate ShouldCancel;
    Engine::Event<ICollider2D_Drag*, ICollider2D_Drop*> DropBeforeComplete;
    Engine::Event<ICollider2D_Drag*, ICollider2D_Drop*> DropComplete;
    Engine::Event<ICollider2D_Drag*, bool> DragBeforeCancel;
    Engine::Event<ICollider2D_Drag*, bool> DragCancel;

    static constexpr float kPopDuration = 0.5f;
    static constexpr float kCancelDuration = kReturnDuration;

    bool Busy() const { return !IsFree(); }

    void OnEndDrag(Engine::UI::PointerEventData& e) override;

protected:
    void OnPickedUp(Engine::Transform* moved) override { _cancelPosition = moved->localPosition(); }

private:
    void DropOn(ICollider2D_Drop* drop);
    void Cancel(bool wrong);
    bool AskShouldCancel(ICollider2D_Drag* drag, ICollider2D_Drop* drop);

    std::vector<Engine::Collider2D*> _dropCandidates;
};

}  // namespace Pigmo::Minigames::Components
