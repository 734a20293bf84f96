#pragma once
// Targets that hold several objects. A multi-slot target names, for a drop point, the slot (a
// transform) that takes the object, or none when it takes nothing there; it keeps taking drops
// for as long as it names a slot. ICollider2D_MultiDropTarget is one slot object of such a
// target, for the target's own bookkeeping: the surface never calls it.

#include "components/input/ICollider2D_Drag.h"
#include "engine/math/Vector.h"

namespace Engine {
class Transform;
}

namespace Pigmo::Minigames::Components {

class ICollider2D_MultiDrop : public ICollider2D_Drop {
public:
    virtual Engine::Transform* GetTransform(Engine::Vector2 pos) = 0;
};

class ICollider2D_MultiDropTarget {
public:
    virtual ~ICollider2D_MultiDropTarget() = default;
    virtual bool Filled() const = 0;
    virtual void SetFilled(bool filled) = 0;
    virtual Engine::Transform* SlotTransform() const = 0;
};

}  // namespace Pigmo::Minigames::Components
