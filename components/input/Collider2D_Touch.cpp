#include "components/input/Collider2D_Touch.h"

#include "components/input/InterfaceRef.h"

namespace Pigmo::Minigames::Components {

void Collider2D_Touch::OnEnable() { _collider = GetComponent<Engine::Collider2D>(); }

void Collider2D_Touch::OnPointerDown(Engine::UI::PointerEventData& e) { TouchAt(WorldPoint(e)); }

void Collider2D_Touch::OnBeginDrag(Engine::UI::PointerEventData& e) {
    if (!DragBegin.Empty()) DragBegin.Raise(e.pointerCurrentRaycast.worldPosition);
}

void Collider2D_Touch::OnDrag(Engine::UI::PointerEventData& e) {
    if (!Drag.Empty()) Drag.Raise(e.pointerCurrentRaycast.worldPosition);
    // Off the surface the position reads as the origin: nothing there is under the finger.
    if (e.pointerCurrentRaycast.gameObject) TouchAt(WorldPoint(e));
}

void Collider2D_Touch::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!DragEnd.Empty()) DragEnd.Raise(e.pointerCurrentRaycast.worldPosition);
}

void Collider2D_Touch::TouchAt(Engine::Vector2 point) {
    // Handlers may touch off queries of their own or destroy what they touch: walk a copy.
    _touched = Query(point);
    for (Engine::Collider2D* c : _touched) {
        if (!Engine::IsAlive(c)) continue;
        InterfaceRef<ICollider2D_Touch> touch = c->gameObject()->GetComponent<ICollider2D_Touch>();
        if (!touch) continue;
        if (!Touch.Empty()) Touch.Raise(touch.get());
        if (touch) touch->OnPointerTouch();
    }
}

}  // namespace Pigmo::Minigames::Components
