#pragma once
// Swipes reported step by step, for one owning pointer (Collider2DSurface): SwingStart at the
// begin-drag, Swing on each drag with the step since the last position on the surface, SwingEnd at
// the release. A step whose ray hits nothing (the finger is off the surface, world position zero)
// reports `outside` and a zero delta and keeps the last position on the surface, so the next step
// back on it reports the whole way from there; SwingEnd's delta is not zeroed when outside (the
// flag tells). The surface runs no hit test of its own.

#include "components/input/Collider2DSurface.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Swing : public Collider2DSurface,
                         public Engine::UI::IBeginDragHandler,
                         public Engine::UI::IDragHandler,
                         public Engine::UI::IEndDragHandler {
public:
    Engine::Event<Engine::Vector2> SwingStart;
    // (position, delta, outside)
    Engine::Event<Engine::Vector2, Engine::Vector2, bool> Swing;
    Engine::Event<Engine::Vector2, Engine::Vector2, bool> SwingEnd;

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;

private:
    Engine::Vector3 _prevPosition;
};

}  // namespace Pigmo::Minigames::Components
