#pragma once
// What the surfaces that carry objects under a finger share: pick-up of the first
// ICollider2D_Drag under the pointer (its collider disabled, the object's OnPointerBeginDrag,
// then StartDrag), following the owning pointer (Drag, then the object moves by the pointer plus
// the offset taken at pick-up, z = 0) and click forwarding while free. What a release does is
// each surface's own. The record of the drag is weak: a draggable destroyed mid-drag reads as
// none and the surface ends the drag quietly at the release.
// The drag-and-drop surfaces that return an object to where it came from also share the return
// point (the pick-up parent's position, or the pick-up position) and the 0.3 s flight back.
// Designer field: `_offset` (added to the pointer-to-object offset), besides `_raycastMask`.

#include "components/input/Collider2DSurface.h"
#include "components/input/ICollider2D_Drag.h"
#include "components/input/InterfaceRef.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

class Collider2DDragSurface : public Collider2DSurface,
                              public Engine::UI::IBeginDragHandler,
                              public Engine::UI::IDragHandler,
                              public Engine::UI::IEndDragHandler,
                              public Engine::UI::IPointerClickHandler {
public:
    Engine::Vector2 _offset;

    Engine::Event<ICollider2D_Drag*> StartDrag;
    Engine::Event<ICollider2D_Drag*> Drag;

    ICollider2D_Drag* Dragged() const { return _drag.get(); }

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData& e) override { ForwardClick(e); }

protected:
    // After StartDrag's handlers, with the picked-up object (they may have moved or re-parented it).
    virtual void OnPickedUp(Engine::Transform* /*moved*/) {}
    // Forgets the object being dragged (and the return record).
    void ClearDrag();
    // The drag is still there: the draggable and its collider are alive.
    bool HasDrag() const { return _drag && _dragCollider; }

    // The return record for the surfaces that fly an object back (call from OnPickedUp).
    void RecordReturn(Engine::Transform* moved);
    // Where a cancelled object flies to: with `reParent` the pick-up parent's world position; a
    // piece picked up from the scene root (no parent to return to) and without `reParent` the
    // pick-up position.
    Engine::Vector3 ReturnPoint(bool reParent) const;
    // The cancel of the drag-and-drop protocol: the object's OnPointerDragBeforeCancel and
    // `before`, a 0.3 s flight to `to`, then OnPointerDragCancel and `after`; the collider is
    // enabled at once and the drag forgotten.
    void FlyBack(Engine::Vector3 to, bool wrong, Engine::Event<ICollider2D_Drag*, bool>& before,
                 Engine::Event<ICollider2D_Drag*, bool>& after);

    Engine::Vector2 _dragOffset;
    InterfaceRef<ICollider2D_Drag> _drag;
    Engine::Ref<Engine::Collider2D> _dragCollider;
    Engine::Ref<Engine::Transform> _cancelTransform;
    Engine::Vector3 _cancelPosition;
    bool _hadParent = false;
};

inline constexpr float kReturnDuration = 0.3f;

}  // namespace Pigmo::Minigames::Components
