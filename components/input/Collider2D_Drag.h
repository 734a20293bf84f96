#pragma once
// Free dragging, without targets: the ICollider2D_Drag under a finger is picked up (its
// OnPointerBeginDrag, the only protocol call it gets), follows the finger, and stays where it is
// released, with its collider on again so it can be picked up at once. Pick-up, following and
// click forwarding: Collider2DDragSurface.
// Designer fields: `_raycastMask`, `_offset`.

#include "components/input/Collider2DDragSurface.h"
#include "engine/core/Event.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Drag : public Collider2DDragSurface {
public:
    Engine::Event<ICollider2D_Drag*> EndDrag;

    void OnEndDrag(Engine::UI::PointerEventData& e) override;
};

}  // namespace Pigmo::Minigames::Components
