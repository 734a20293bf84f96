#include "components/input/Collider2D_Button.h"

#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void Collider2D_Button::Initialize() { _collider = GetComponent<Engine::Collider2D>(); }

void Collider2D_Button::OnPointerClick(Engine::UI::PointerEventData&) {
    // The events live in this object: keep its liveness block to tell whether a handler
    // destroyed it outright.
    auto life = liveness();
    if (!PointerClick.Empty()) PointerClick.Raise(CallbackArg);
    if (!life->alive) return;
    if (!PointerClickNoArg.Empty()) PointerClickNoArg.Raise();
}

}  // namespace Pigmo::Minigames::Components
