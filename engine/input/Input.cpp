/*
 * Keeps an app's input state, updated from queued events, and replays scripted touches, text and
 * keys. Input::Of hooks Process into the app's Input phase, where it takes the events waiting in
 * InputQueue::Main. Process first resets what belongs to a single frame and then applies the
 * events in order; held buttons, live touches and the primary finger carry over.
 * ScriptedInput::Parse turns a script into steps sorted by time, and Feed pushes those that are
 * due into a queue.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"

namespace Engine {

Input::Input(App&) {}

Input& Input::Of(App& app) {
    return *PerApp<Input>(app, [&] {
        auto in = std::make_shared<Input>(app);
        // The hook captures a plain pointer, so the Input must live as long as the hook can run.
        app.AddPhaseHook(
            FramePhase::Input, [p = in.get()] { p->Process(InputQueue::Main().Take()); },
            HookOrder::InputQueue);
        return in;
    });
}

Input& Input::Current() { return Of(App::Current()); }

// index is a position in the current list, not a finger id, and can change between frames as ended
// touches are removed.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= int(_touches.size()))
        throw std::out_of_range("Input.GetTouch: index " + std::to_string(index) + " of " +
                                std::to_string(_touches.size()) + " touches");
    return _touches[size_t(index)];
}

// A second down for a finger already listed is ignored, as is a move or up for one that is not.
void Input::TouchEvent(int id, InputEventType type, Vector2 pos) {
    auto it =
        std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (type == InputEventType::PointerDown) {
        if (it != _touches.end()) return;
        _touches.push_back({id, pos, {}, TouchPhase::Began});
        return;
    }
    if (it == _touches.end()) return;
    // Adds up over the frame: moves from x = 10 to 14 and then to 20 leave a delta of 10.
    it->deltaPosition = it->deltaPosition + (pos - it->position);
    it->position = pos;
    // A touch that began this frame stays Began even if it also moves, so its start is not hidden.
    if (type == InputEventType::PointerUp)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;
}

void Input::Process(std::vector<InputEvent> events) {
    // Touches that ended last frame go; the rest start this frame stationary.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : _touches) t.phase = TouchPhase::Stationary, t.deltaPosition = {};
    _frame.clear();
    _text.clear();
    _keys.clear();
    _typing.clear();
    _wheel = {};
    // Only the edge flags restart. _buttons is left alone because it records what is still held
    // from earlier frames.
    for (int b = 0; b < 3; ++b) _pressedThisFrame[b] = _releasedThisFrame[b] = false;

    for (auto& e : events) {
        switch (e.type) {
            case InputEventType::Text:
                // Text and keys go to their own lists and also to _typing, which keeps their
                // relative order. Typing "a", Backspace, "b" gives "ab" in _text, one entry in
                // _keys and three entries in _typing.
                _text += e.text;
                _typing.push_back(e);
                continue;
            case InputEventType::Key:
                _keys.push_back(e.key);
                _typing.push_back(e);
                continue;
            case InputEventType::Wheel:
                _wheel = _wheel + e.wheel;
                continue;
            default:
                break;
        }
        if (e.device == PointerDevice::Mouse) {
            _mouse = e.position;
            int b = e.button;
            // The button arrays have three entries. The position has already been stored, so it
            // updates even for other buttons.
            if (b < 0 || b > 2) continue;
            if (e.type == InputEventType::PointerDown) {
                // A repeated down, or an up without a down, is dropped here and does not reach
                // _frame or the touches.
                if (_buttons[b]) continue;
                _buttons[b] = _pressedThisFrame[b] = true;
            } else if (e.type == InputEventType::PointerUp) {
                if (!_buttons[b]) continue;
                _buttons[b] = false;
                _releasedThisFrame[b] = true;
            }
            // The left button acts as finger 0. Moves count only while it is held; an up passes on
            // its type, since _buttons[0] has just been cleared.
            if (_mouseAsTouch && b == 0 && (e.type != InputEventType::PointerMove || _buttons[0]))
                TouchEvent(0, e.type, e.position);
            _frame.push_back(e);
            continue;
        }
        // Touch: with multi-touch off, only the first finger down counts until it lifts.
        if (!_multiTouch) {
            // If finger 4 goes down first, a down from finger 7 is skipped and its moves fail the
            // comparison with 4. Once 4 lifts, the value returns to -1 and the next down is
            // accepted.
            if (e.type == InputEventType::PointerDown) {
                if (_primaryFinger >= 0) continue;
                _primaryFinger = e.button;
            } else if (e.button != _primaryFinger) {
                continue;
            } else if (e.type == InputEventType::PointerUp) {
                _primaryFinger = -1;
            }
        }
        TouchEvent(e.button, e.type, e.position);
        _frame.push_back(e);
    }
}

// ---- ScriptedInput

namespace {
// A line quoted in an error, with control bytes and non-ASCII escaped (\xNN), so a binary file
// never writes raw bytes to the terminal. Long lines are cut.
std::string Printable(const std::string& line) {
    std::string out;
    // Unsigned, so bytes from 0x80 up do not turn negative and the shift below gives an index from
    // 0 to 15.
    for (unsigned char ch : line) {
        // Tested before each byte is added, so an escape can take the text slightly past 120
        // characters before it is cut.
        if (out.size() >= 120) {
            out += "...";
            break;
        }
        if (ch >= 0x20 && ch < 0x7f) {
            out += char(ch);
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}
}  // namespace

// Each line holds a time, a command and its arguments. The first bad line throws with its number
// and text, so no partial script is returned.
ScriptedInput ScriptedInput::Parse(const std::string& text) {
    ScriptedInput s;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("ScriptedInput: line " + std::to_string(number) + ": " + why + ": '" +
                                 Printable(line) + "'");
    };
    while (std::getline(lines, line)) {
        ++number;
        // Everything from the first '#' is dropped before parsing, including inside a text
        // command.
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream in(body);
        double t;
        std::string cmd;
        // A line without a leading number is accepted only if it is blank or all comment.
        if (!(in >> t)) {
            if (body.find_first_not_of(" \t\r") != std::string::npos) fail("expected a time");
            continue;
        }
        if (!(t >= 0) || !(in >> cmd)) fail("expected a time from 0 and a command");
        // Takes the next two numbers from the line, so the order of calls decides which point is
        // which.
        auto point = [&] {
            float x, y;
            if (!(in >> x >> y)) fail("expected x and y");
            return Vector2{x, y};
        };
        auto add = [&](double at, InputEventType type, Vector2 p) {
            InputEvent e;
            e.type = type;
            e.device = PointerDevice::Touch;
            e.position = p;
            s._steps.push_back({at, e});
        };
        if (cmd == "tap") {
            Vector2 p = point();
            add(t, InputEventType::PointerDown, p);
            add(t + 0.05, InputEventType::PointerUp, p);
        } else if (cmd == "down") {
            add(t, InputEventType::PointerDown, point());
        } else if (cmd == "move") {
            add(t, InputEventType::PointerMove, point());
        } else if (cmd == "up") {
            add(t, InputEventType::PointerUp, point());
        } else if (cmd == "drag") {
            Vector2 a = point(), b = point();
            double d;
            if (!(in >> d) || !(d > 0)) fail("expected a duration above 0");
            add(t, InputEventType::PointerDown, a);
            const int steps = 10;
            // "1 drag 0 0 100 0 2" gives a down at 1, moves at 1.2, 1.4 and so on to 3 with x
            // rising from 10 to 100, and an up just after 3.
            for (int i = 1; i <= steps; ++i)
                add(t + d * i / steps, InputEventType::PointerMove,
                    Vector2::LerpUnclamped(a, b, float(i) / steps));
            add(t + d + 1e-6, InputEventType::PointerUp, b);
        } else if (cmd == "text") {
            std::string rest;
            std::getline(in, rest);
            // Removes only the single separating space; further leading spaces belong to the text.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            InputEvent e;
            e.type = InputEventType::Text;
            e.text = rest;
            s._steps.push_back({t, e});
        } else if (cmd == "key") {
            static const std::map<std::string, InputKey> keys{{"backspace", InputKey::Backspace},
                                                              {"delete", InputKey::Delete},
                                                              {"enter", InputKey::Enter},
                                                              {"left", InputKey::Left},
                                                              {"right", InputKey::Right},
                                                              {"home", InputKey::Home},
                                                              {"end", InputKey::End},
                                                              {"escape", InputKey::Escape},
                                                              {"tab", InputKey::Tab}};
            std::string name;
            in >> name;
            auto k = keys.find(name);
            if (k == keys.end()) fail("unknown key '" + name + "'");
            InputEvent e;
            e.type = InputEventType::Key;
            e.key = k->second;
            s._steps.push_back({t, e});
        } else {
            fail("unknown command '" + cmd + "'");
        }
    }
    // Sorting is needed because a tap or drag adds steps later than its own line's time, which may
    // fall after those of following lines. It is stable, so steps at equal times keep script
    // order.
    std::stable_sort(s._steps.begin(), s._steps.end(),
                     [](const Step& a, const Step& b) { return a.time < b.time; });
    return s;
}

ScriptedInput ScriptedInput::Load(const std::string& path) {
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw std::runtime_error("ScriptedInput: cannot read " + path);
    // Only a plain file: a folder reads as nothing, and a device (/dev/zero) never ends.
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error("ScriptedInput: " + path + " is not a regular file");
    // Checked before the buffer is allocated, which bounds the memory a script can take.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxScriptBytes)
        throw std::runtime_error("ScriptedInput: " + path + " is larger than " +
                                 std::to_string(MaxScriptBytes) + " bytes");
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("ScriptedInput: cannot read " + path);
    std::string text(size_t(size), '\0');
    f.read(text.data(), std::streamsize(size));
    // Keeps only the bytes actually read, in case the file became shorter after its size was
    // taken.
    text.resize(size_t(f.gcount()));
    return Parse(text);
}

// Script positions are in a 1920 x 1080 space and are scaled to the real screen: on 960 x 540, the
// point (960, 540) becomes (480, 270).
void ScriptedInput::Feed(double time, InputQueue& queue, int screenWidth, int screenHeight) {
    float sx = float(screenWidth) / 1920.0f, sy = float(screenHeight) / 1080.0f;
    // _next persists between calls, so each step is pushed once. The small tolerance lets a step
    // fire on its frame when the summed time falls just short through rounding.
    while (_next < _steps.size() && _steps[_next].time <= time + 1e-9) {
        InputEvent e = _steps[_next++].event;
        e.position = {e.position.x * sx, e.position.y * sy};
        queue.Push(std::move(e));
    }
}

}  // namespace Engine
