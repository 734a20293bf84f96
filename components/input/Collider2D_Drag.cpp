/*
 * On the owner's release, raises EndDrag while the object is still recorded, then re-enables its
 * collider through a weak copy, as handlers may destroy it.
 */
#include "components/input/Collider2D_Drag.h"

namespace Pigmo::Minigames::Components {

void Collider2D_Drag::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    InterfaceRef<ICollider2D_Drag> drag = _drag;
    Engine::Ref<Engine::Collider2D> collider = _dragCollider;
    if (drag && !EndDrag.Empty()) EndDrag.Raise(drag.get());
    _drag.reset();
    if (collider) collider->set_enabled(true);
    ClearDrag();
}

}  // namespace Pigmo::Minigames::Components
