#pragma once
// The drag-and-drop input surface: it lies over the play area, picks up the ICollider2D_Drag
// under a finger (disabling its collider), lets it follow the finger, and on release places it
// on the first ICollider2D_Drop under the drop point that the DropIsPossible veto accepts, or
// sends it back. Placing moves the object onto the target over 0.1 s (or not at all with
// `_noMoveOnComplete`) and disables the target's collider; a cancel returns it over 0.3 s and
// enables its collider at once. The surface is free again as soon as the finger lifts, while
// those moves still run. Pointer ownership and click forwarding: Collider2DSurface; pick-up and
// following the finger: Collider2DDragSurface.
// Sound forms kept here: a piece picked up from the scene root (no parent to return to) goes
// back to where it was picked up; a target destroyed while the piece flies to it sends the
// piece back instead of landing it on nothing.
// Designer fields: `_raycastMask`, `_offset`, `_reParent`, `_dragCenterDropTest`,
// `_noMoveOnComplete`.

#include <vector>

#include "components/input/Collider2DDragSurface.h"
#include "components/input/Delegate.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

class Collider2D_DragAndDrop : public Collider2DDragSurface {
public:
    using CheckDropPossibleDelegate = Delegate<bool(ICollider2D_Drag*, ICollider2D_Drop*)>;

    bool _reParent = true;
    bool _dragCenterDropTest = false;
    bool _noMoveOnComplete = false;

    CheckDropPossibleDelegate DropIsPossible;
    Engine::Event<ICollider2D_Drag*, ICollider2D_Drop*> DragBeforeComplete;
    Engine::Event<ICollider2D_Drag*, ICollider2D_Drop*> DragComplete;
    Engine::Event<ICollider2D_Drag*, bool> DragBeforeCancel;
    Engine::Event<ICollider2D_Drag*, bool> DragCancel;

    static constexpr float kPlaceDuration = 0.1f;
    static constexpr float kCancelDuration = kReturnDuration;

    Engine::Vector2 Offset() const { return _offset; }
    void SetOffset(Engine::Vector2 v) { _offset = v; }
    bool ReParent() const { return _reParent; }
    void SetReParent(bool v) { _reParent = v; }
    bool DragCenterDropTest() const { return _dragCenterDropTest; }
    void SetDragCenterDropTest(bool v) { _dragCenterDropTest = v; }
    bool NoMoveOnComplete() const { return _noMoveOnComplete; }
    void SetNoMoveOnComplete(bool v) { _noMoveOnComplete = v; }

    void SetActive(bool act);
    // Places `drag` on `drop` without a pointer and without the veto.
    void AutoDrag(ICollider2D_Drag* drag, ICollider2D_Drop* drop);

    void OnEndDrag(Engine::UI::PointerEventData& e) override;

protected:
    void OnPickedUp(Engine::Transform* moved) override { RecordReturn(moved); }

private:
    void Place(Engine::Collider2D* dragCollider, ICollider2D_Drag* drag, Engine::Collider2D* dropCollider,
               ICollider2D_Drop* drop);

    std::vector<Engine::Collider2D*> _dropCandidates;
};

}  // namespace Pigmo::Minigames::Components
