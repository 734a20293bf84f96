#pragma once
// Touches every ICollider2D_Touch under a finger, for any number of fingers at once (no pointer
// owns it): a press touches what is under it, and so does every drag step, so a finger sliding
// over an object touches it on each step while it stays there. For each object in the hit test's
// order the event Touch comes first, then the object's OnPointerTouch. DragBegin, Drag and
// DragEnd pass the pointer's world position on. A drag step off the surface (its ray hits
// nothing, so its position reads as the origin) touches nothing.
// Designer field: `_raycastMask`.

#include <vector>

#include "components/input/Collider2DSurface.h"
#include "components/input/ICollider2D_Touch.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Touch : public Collider2DSurface,
                         public Engine::UI::IPointerDownHandler,
                         public Engine::UI::IBeginDragHandler,
                         public Engine::UI::IEndDragHandler,
                         public Engine::UI::IDragHandler {
public:
    Engine::Event<ICollider2D_Touch*> Touch;
    Engine::Event<Engine::Vector3> DragBegin, DragEnd, Drag;

    Engine::Collider2D* Collider() const { return _collider.get(); }

    void OnEnable() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;

private:
    void TouchAt(Engine::Vector2 point);

    Engine::Ref<Engine::Collider2D> _collider;
    std::vector<Engine::Collider2D*> _touched;
};

}  // namespace Pigmo::Minigames::Components
