#pragma once
// The drag-and-drop surface for targets that hold several objects (ICollider2D_MultiDrop). Pick-
// up, following the finger, the veto, click forwarding and the cancel are those of
// Collider2D_DragAndDrop; at a release each candidate target is asked for its slot at the test
// point (also when the veto refused it), and the first one the veto accepts and that names a slot
// takes the object: it flies to the slot over 0.1 s and lands under the slot, or with
// `_noMoveOnComplete` stays where it was released under the target's own object. The target's
// collider stays on, so it keeps taking objects; the placed object's collider stays off.
// Sound form kept here: a slot or target destroyed while the object flies to it sends the object
// back instead of landing it on nothing.
// Designer fields: `_raycastMask`, `_offset`, `_reParent`, `_dragCenterDropTest`,
// `_noMoveOnComplete`.

#include <vector>

#include "components/input/Collider2DDragSurface.h"
#include "components/input/Delegate.h"
#include "components/input/ICollider2D_MultiDrop.h"
#include "engine/core/Event.h"

namespace Pigmo::Minigames::Components {

class Collider2D_DragAndMultiDrop : public Collider2DDragSurface {
public:
    using CheckDropPossibleDelegate = Delegate<bool(ICollider2D_Drag*, ICollider2D_MultiDrop*)>;

    bool _reParent = true;
    bool _dragCenterDropTest = false;
    bool _noMoveOnComplete = false;

    CheckDropPossibleDelegate DropIsPossible;
    Engine::Event<ICollider2D_Drag*, ICollider2D_MultiDrop*, Engine::Transform*> DropBeforeComplete;
    Engine::Event<ICollider2D_Drag*, ICollider2D_MultiDrop*, Engine::Transform*> DropComplete;
    Engine::Event<ICollider2D_Drag*, bool> DragBeforeCancel;
    Engine::Event<ICollider2D_Drag*, bool> DragCancel;

    static constexpr float kPlaceDuration = 0.1f;
    static constexpr float kCancelDuration = kReturnDuration;

    void OnEndDrag(Engine::UI::PointerEventData& e) override;

protected:
    void OnPickedUp(Engine::Transform* moved) override { RecordReturn(moved); }

private:
    void Place(Engine::Collider2D* dropCollider, ICollider2D_MultiDrop* drop, Engine::Transform* slot);

    std::vector<Engine::Collider2D*> _dropCandidates;
};

}  // namespace Pigmo::Minigames::Components
