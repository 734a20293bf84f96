/*
 * Reports one finger's swipe as positions and steps. The three handlers share `_prevPosition`, the
 * last point on the surface, which the begin-drag sets and each drag step on the surface moves on.
 */
#include "components/input/Collider2D_Swing.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;

namespace {
bool Outside(const Engine::UI::PointerEventData& e) { return e.pointerCurrentRaycast.gameObject == nullptr; }
}  // namespace

void Collider2D_Swing::OnBeginDrag(Engine::UI::PointerEventData& e) {
    if (!TryTakePointer(e)) return;
    if (!SwingStart.Empty()) SwingStart.Raise(WorldPoint(e));
    _prevPosition = e.pointerCurrentRaycast.worldPosition;
}

void Collider2D_Swing::OnDrag(Engine::UI::PointerEventData& e) {
    if (!IsOwner(e)) return;
    bool outside = Outside(e);
    Vector2 position = WorldPoint(e);
    // After a last point of (1, 1), steps off the surface give zero, and coming back at (4, 1)
    // gives (3, 0).
    Vector2 delta = outside ? Vector2{} : position - Vector2{_prevPosition.x, _prevPosition.y};
    if (!Swing.Empty()) Swing.Raise(position, delta, outside);
    if (!outside) _prevPosition = e.pointerCurrentRaycast.worldPosition;
}

void Collider2D_Swing::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    Vector2 position = WorldPoint(e);
    if (!SwingEnd.Empty())
        SwingEnd.Raise(position, position - Vector2{_prevPosition.x, _prevPosition.y}, Outside(e));
}

}  // namespace Pigmo::Minigames::Components
