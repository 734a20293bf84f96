#pragma once
// Pointer input pushed straight into the engine's queue, as the window host would.

#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

namespace TestSupport {

inline void PushTouch(Engine::InputEventType type, Engine::Vector2 screenPoint) {
    Engine::InputEvent e;
    e.type = type;
    e.device = Engine::PointerDevice::Touch;
    e.position = screenPoint;
    Engine::InputQueue::Main().Push(e);
}

}  // namespace TestSupport
