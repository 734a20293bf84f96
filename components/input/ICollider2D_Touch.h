#pragma once
// An object that a finger can touch under Collider2D_Touch: called once for every press or drag
// step of any finger over it.

namespace Pigmo::Minigames::Components {

class ICollider2D_Touch {
public:
    virtual ~ICollider2D_Touch() = default;
    virtual void OnPointerTouch() = 0;
};

}  // namespace Pigmo::Minigames::Components
