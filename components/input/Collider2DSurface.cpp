/*
 * Tracks which pointer holds the surface and finds objects through a masked point query. Query and
 * HitTest share one result buffer, so a nested query overwrites the list an outer caller is
 * walking.
 */
#include "components/input/Collider2DSurface.h"

#include "components/input/Collider2D_Button.h"
#include "engine/physics2d/Physics2D.h"

namespace Pigmo::Minigames::Components {

const std::vector<Engine::Collider2D*>& Collider2DSurface::Query(Engine::Vector2 point) {
    if (_raycastMask == 0) {
        // An empty mask must also drop the previous query's hits, since the buffer is returned
        // either way.
        _hits.clear();
        return _hits;
    }
    Engine::Physics2D::OverlapPointAll(point, _hits, _raycastMask);
    return _hits;
}

bool Collider2DSurface::TryTakePointer(const Engine::UI::PointerEventData& e) {
    if (!IsFree()) return false;
    _pointerId = e.pointerId;
    return true;
}

bool Collider2DSurface::ReleasePointer(const Engine::UI::PointerEventData& e) {
    if (!IsOwner(e)) return false;
    _pointerId = kNoPointer;
    return true;
}

void Collider2DSurface::ForwardClick(Engine::UI::PointerEventData& e) {
    if (!IsFree()) return;
    if (Collider2D_Button* button = HitTest<Collider2D_Button>(WorldPoint(e))) button->OnPointerClick(e);
}

}  // namespace Pigmo::Minigames::Components
