#pragma once
// Touches and the mouse, updated once a frame in the Input phase from the input queue (filled by
// the window host, a scripted stream or a test). A held left mouse button is touch 0 (when
// mouseAsTouch is on, the default). Touch finger ids are 0 and up; mouse pointer ids are -1, -2, -3
// for the left, right and middle buttons. With multi-touch off only the first finger down counts
// until it lifts. Positions are screen pixels with y from the bottom.

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"

namespace Engine {

class App;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    explicit Input(App& app);
    static Input& Of(App& app);
    static Input& Current();

    int touchCount() const { return int(_touches.size()); }
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return _touches; }
    Vector2 mousePosition() const { return _mouse; }
    bool GetMouseButton(int button) const { return button >= 0 && button < 3 && _buttons[button]; }
    bool GetMouseButtonDown(int button) const {
        return button >= 0 && button < 3 && _pressedThisFrame[button];
    }
    bool GetMouseButtonUp(int button) const {
        return button >= 0 && button < 3 && _releasedThisFrame[button];
    }
    Vector2 mouseScrollDelta() const { return _wheel; }
    // Text typed and editing keys pressed this frame, for the focused input field.
    const std::string& inputString() const { return _text; }
    const std::vector<InputKey>& keysDown() const { return _keys; }
    // The text and key events of this frame in the order they came, so an edit of typing and
    // deleting within one frame comes out right.
    const std::vector<InputEvent>& typingEvents() const { return _typing; }

    bool multiTouchEnabled() const { return _multiTouch; }
    void set_multiTouchEnabled(bool on) { _multiTouch = on; }
    bool mouseAsTouch() const { return _mouseAsTouch; }
    void set_mouseAsTouch(bool on) { _mouseAsTouch = on; }

    // This frame's pointer events in order, after the multi-touch filter; the event system reads them.
    const std::vector<InputEvent>& frameEvents() const { return _frame; }

    // Consumes the queue: called by the Input phase.
    void Process(std::vector<InputEvent> events);

private:
    void TouchEvent(int id, InputEventType type, Vector2 pos);
    std::vector<Touch> _touches;
    std::vector<InputEvent> _frame;
    Vector2 _mouse, _wheel;
    bool _buttons[3] = {}, _pressedThisFrame[3] = {}, _releasedThisFrame[3] = {};
    std::string _text;
    std::vector<InputKey> _keys;
    std::vector<InputEvent> _typing;
    bool _multiTouch = false, _mouseAsTouch = true;
    int _primaryFinger = -1;
};

// A scripted input stream: timed taps and drags in reference coordinates (1920 x 1080, y from the
// bottom), scaled to the screen, fed into the queue as frames pass. One command a line:
//   <seconds> tap <x> <y>
//   <seconds> down <x> <y> | move <x> <y> | up <x> <y>
//   <seconds> drag <x0> <y0> <x1> <y1> <duration>
//   <seconds> text <utf-8 text to the end of the line>
//   <seconds> key backspace | delete | enter | left | right | home | end | escape | tab
// "#" starts a comment. Times count from the start of the script.
class ScriptedInput {
public:
    // Throws std::runtime_error naming the line of a malformed command.
    static ScriptedInput Parse(const std::string& text);
    // Reads a regular file of at most MaxScriptBytes; anything else is refused with an error.
    static ScriptedInput Load(const std::string& path);
    static constexpr size_t MaxScriptBytes = 4u << 20;

    // Queues what is due at `time` seconds (call once a frame before the frame runs).
    void Feed(double time, InputQueue& queue, int screenWidth, int screenHeight);
    bool finished() const { return _next >= _steps.size(); }
    double endTime() const { return _steps.empty() ? 0 : _steps.back().time; }

private:
    struct Step {
        double time;
        InputEvent event;
    };
    std::vector<Step> _steps;
    size_t _next = 0;
};

}  // namespace Engine
