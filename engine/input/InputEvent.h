#pragma once
// Raw input as the window host, a scripted stream or a test hands it to the engine: pointer
// presses, moves and releases of the mouse buttons and of touch fingers in screen pixels (y from
// the bottom), wheel steps, typed text and a few editing keys. Events wait in the queue until the
// Input phase of the next frame consumes them in order.

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, Wheel, Text, Key };
enum class PointerDevice { Mouse, Touch };
enum class InputKey { None, Backspace, Delete, Enter, Left, Right, Home, End, Escape, Tab };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    PointerDevice device = PointerDevice::Mouse;
    int button = 0;    // mouse: 0 left, 1 right, 2 middle; touch: the finger id (0 and up)
    Vector2 position;  // screen pixels, y from the bottom
    Vector2 wheel;     // steps; y positive away from the user
    std::string text;  // UTF-8, for Text
    InputKey key = InputKey::None;
};

class InputQueue {
public:
    void Push(InputEvent e) { _events.push_back(std::move(e)); }
    std::vector<InputEvent> Take() {
        std::vector<InputEvent> out;
        out.swap(_events);
        return out;
    }
    bool empty() const { return _events.empty(); }
    // The current app's queue; its Input phase drains it. Each app has its own, so input pushed
    // while one app lives never reaches the next.
    static InputQueue& Main();

private:
    std::vector<InputEvent> _events;
};

}  // namespace Engine
