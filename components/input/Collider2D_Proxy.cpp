/*
 * Turns pointer notifications into world-position events, filtered by two separate pointer ids
 * when the lock is on. The drag id is shared by the three drag methods and the click id by down,
 * up and move, so one finger can hold the drag while another holds the press.
 */
#include "components/input/Collider2D_Proxy.h"

namespace Pigmo::Minigames::Components {

namespace {
// Converts the position only when someone listens.
void Pass(const Engine::Event<Engine::Vector2>& event, const Engine::UI::PointerEventData& e) {
    if (!event.Empty()) event.Raise(Collider2DSurface::WorldPoint(e));
}
}  // namespace

void Collider2D_Proxy::OnBeginDrag(Engine::UI::PointerEventData& e) {
    // While pointer 0 drags under the lock, pointer 1's begin-drag is dropped, and its later drags
    // and end-drag fail the id test too.
    if (_pointerLock && _dragPointerId != kNoPointer) return;
    _dragPointerId = e.pointerId;
    Pass(onBeginDrag, e);
}

void Collider2D_Proxy::OnDrag(Engine::UI::PointerEventData& e) {
    if (_pointerLock && e.pointerId != _dragPointerId) return;
    Pass(onDrag, e);
}

void Collider2D_Proxy::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (_pointerLock && e.pointerId != _dragPointerId) return;
    // Freed before the event goes out, so a handler reading DragPointerId sees no owner.
    _dragPointerId = kNoPointer;
    Pass(onEndDrag, e);
}

void Collider2D_Proxy::OnPointerDown(Engine::UI::PointerEventData& e) {
    if (_pointerLock && _clickPointerId != kNoPointer) return;
    _clickPointerId = e.pointerId;
    Pass(onPointerDown, e);
}

void Collider2D_Proxy::OnPointerUp(Engine::UI::PointerEventData& e) {
    if (_pointerLock && e.pointerId != _clickPointerId) return;
    _clickPointerId = kNoPointer;
    Pass(onPointerUp, e);
}

void Collider2D_Proxy::OnPointerMove(Engine::UI::PointerEventData& e) {
    if (_pointerLock && e.pointerId != _clickPointerId) return;
    Pass(onPointerMove, e);
}

void Collider2D_Proxy::OnPointerClick(Engine::UI::PointerEventData& e) { Pass(onPointerClick, e); }
void Collider2D_Proxy::OnPointerEnter(Engine::UI::PointerEventData& e) { Pass(onPointerEnter, e); }
void Collider2D_Proxy::OnPointerExit(Engine::UI::PointerEventData& e) { Pass(onPointerExit, e); }

}  // namespace Pigmo::Minigames::Components
