#pragma once
// A clickable 2D collider. A click (from the event system on the button's own collider, or
// forwarded by an input surface) raises PointerClick with CallbackArg, then PointerClickNoArg.
// CallbackArg is whatever the owner wants handed back (an owner usually stores a Ref to itself);
// it is empty until set. A handler may destroy the button: the second event is then skipped if
// the button is already gone.

#include <any>

#include "engine/core/Event.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Button : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    Engine::Event<> PointerClickNoArg;
    Engine::Event<const std::any&> PointerClick;
    std::any CallbackArg;

    // Caches the 2D collider of the button's own object.
    void Initialize();
    Engine::Collider2D* Collider() const { return _collider.get(); }

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

private:
    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace Pigmo::Minigames::Components
