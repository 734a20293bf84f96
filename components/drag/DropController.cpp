/*
 * Answers the two questions a draggable asks of a zone, whether it may drop and where it lands,
 * letting subscribers override the built-in answers.
 */
#include "components/drag/DropController.h"

#include "components/drag/DragController.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void DropController::Awake() { _collider = GetComponent<Engine::Collider2D>(); }

bool DropController::CheckDropAvailable(DragController* drag) {
    return !OnCheckDrop.HasSubscribers() || OnCheckDrop.InvokeLast(true, this, drag);
}

Engine::Vector2 DropController::GetSnapPosition(DragController* drag) {
    // A subscriber's answer replaces the rule below entirely, `_snapToCenter` included.
    if (OnGetSnapPosition.HasSubscribers()) return OnGetSnapPosition.InvokeLast({}, this, drag);
    // Without a draggable there is no release point, so the zone's own position is used.
    Engine::Vector3 p = _snapToCenter || !drag ? transform()->position() : drag->transform()->position();
    return {p.x, p.y};
}

}  // namespace Pigmo::Minigames::Components
