#pragma once
// The drag-and-drop protocol as the objects see it. A draggable implements ICollider2D_Drag and a
// target ICollider2D_Drop, each on a scene object with a 2D collider on a layer of the surface's
// mask. Calls arrive in a fixed order, each paired with the surface's event of the same step
// (the object's call first):
//   pick-up  OnPointerBeginDrag
//   drop     OnPointerDragBeforeComplete, (the move onto the target), target's OnPointerDrop,
//            OnPointerDragComplete
//   cancel   OnPointerDragBeforeCancel, (the return), OnPointerDragCancel
// `wrong` is true when a target under the drop point refused the object, false when there was
// no target at all.

namespace Pigmo::Minigames::Components {

class ICollider2D_Drop;

class ICollider2D_Drag {
public:
    virtual ~ICollider2D_Drag() = default;
    virtual void OnPointerBeginDrag() = 0;
    virtual void OnPointerDragBeforeCancel(bool wrong) = 0;
    virtual void OnPointerDragCancel(bool wrong) = 0;
    virtual void OnPointerDragBeforeComplete(ICollider2D_Drop* drop) = 0;
    virtual void OnPointerDragComplete(ICollider2D_Drop* drop) = 0;
};

class ICollider2D_Drop {
public:
    virtual ~ICollider2D_Drop() = default;
    virtual void OnPointerDrop(ICollider2D_Drag* drag) = 0;
};

}  // namespace Pigmo::Minigames::Components
