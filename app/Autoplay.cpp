/*
 * Turns a script into a list of checked lines and plays it with a program counter, moved on by a
 * Step call before each frame. Parse does the checking and links each block to its end, so Step
 * can index arguments without testing them. Step first feeds the running gesture, then runs
 * commands until a wait does not hold or a gesture or pause is still going on. A wait that does
 * not hold leaves the counter in place and is tried again in the next Step. The first timeout sets
 * the error, after which no more commands run.
 */
#include "app/Autoplay.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ui/windows/parental/ParentalWindow.h"

namespace Pigmo::App {

namespace {
constexpr size_t kMaxScriptBytes = 1u << 20;

// These commands go to ScriptedInput as written. "tap-object" and "gate" are left out because
// their position is known only at run time, when they become a "tap".
bool IsInput(const std::string& c) {
    return c == "tap" || c == "down" || c == "move" || c == "up" || c == "drag" || c == "text" || c == "key";
}

// Depth first, parent before children. An inactive object cuts off its whole subtree, so a match
// is active all the way up to the starting transform. Among duplicates the first in this order
// wins.
Engine::GameObject* FindActive(Engine::Transform* t, const std::string& name) {
    auto* go = t->gameObject();
    if (!go->activeSelf()) return nullptr;
    if (go->name() == name) return go;
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* found = FindActive(t->GetChild(i), name)) return found;
    return nullptr;
}

Engine::GameObject* FindActiveObject(Engine::App& app, const std::string& name) {
    for (Engine::Scene* s : app.openScenes())
        for (auto* root : s->rootObjects())
            if (auto* found = FindActive(root->transform(), name)) return found;
    return nullptr;
}

// Where an object's centre shows on the screen, in 1920x1080 reference units. An overlay canvas
// draws in screen pixels; anything else is seen through its canvas's camera or the main one.
Engine::Vector2 ReferencePointOf(Engine::GameObject& go) {
    Engine::Vector3 centre = go.transform()->position();
    // The midpoint of two opposite corners is the middle of the rectangle wherever its pivot sits;
    // the transform's own position would be the pivot.
    if (auto* rect = go.GetComponent<Engine::UI::RectTransform>()) {
        Engine::Vector3 k[4];
        rect->GetWorldCorners(k);
        centre = (k[0] + k[2]) * 0.5f;
    }
    // Kept as it is for an overlay canvas, and also when no camera is found.
    Engine::Vector2 screen{centre.x, centre.y};
    auto* canvas = go.GetComponentInParent<Engine::UI::Canvas>();
    if (!canvas || canvas->renderMode != Engine::UI::RenderMode::ScreenSpaceOverlay) {
        Engine::Camera* camera =
            canvas && canvas->worldCamera ? canvas->worldCamera.get() : Engine::Camera::main();
        if (camera) {
            auto p = camera->WorldToScreenPoint(centre);
            screen = {p.x, p.y};
        }
    }
    // Scales each axis by itself: on a 1280x720 screen the point (640, 360) becomes (960, 540).
    return {screen.x * 1920.0f / float(Engine::Screen::width()),
            screen.y * 1080.0f / float(Engine::Screen::height())};
}

// The parental gate's button that shows the sum it asks for.
Engine::GameObject* GateAnswer(Engine::App& app) {
    // Numbers 3 and 4 look for a visible button labelled exactly "7". While no gate waits for a
    // tap, or no such button is active yet, the result is null and the "gate" command goes on
    // waiting.
    for (auto* gate : app.FindObjectsOfType<Pigmo::UI::Windows::Parental::ParentalWindow>()) {
        if (!gate->IsWaitingForTap()) continue;
        std::string sum = std::to_string(gate->firstNumber() + gate->secondNumber());
        for (auto& button : gate->buttons()) {
            if (!button || !button->gameObject()->activeInHierarchy()) continue;
            auto* label = button->gameObject()->GetComponentInChildren<Engine::UI::Text>();
            if (label && label->text() == sum) return button->gameObject();
        }
    }
    return nullptr;
}

bool SceneMatches(const std::string& active, const std::vector<std::string>& names) {
    for (auto& n : names)
        if (n == active) return true;
    return false;
}

// Empty parts are dropped, so "A||B" gives two names and "|" gives none, which matches no scene.
std::vector<std::string> SplitBar(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string part;
    while (std::getline(in, part, '|'))
        if (!part.empty()) out.push_back(part);
    return out;
}
}  // namespace

bool ActiveObjectExists(Engine::App& app, const std::string& name) {
    return FindActiveObject(app, name) != nullptr;
}

// One pass over the text. The line number also counts blank and comment lines, so an error points
// at the line as an editor shows it.
Autoplay Autoplay::Parse(const std::string& text) {
    Autoplay a;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    std::vector<size_t> open;  // when- lines awaiting their "end"
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("Autoplay: line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(lines, raw)) {
        ++number;
        // Cuts at the first "#" wherever it stands, so the text of "say" or "text" cannot contain
        // one.
        auto hash = raw.find('#');
        std::string body = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream in(body);
        Line line;
        line.number = number;
        if (!(in >> line.command)) continue;
        std::getline(in, line.rest);
        // Removes just the one separating space; further leading spaces stay part of the text.
        if (!line.rest.empty() && line.rest[0] == ' ') line.rest.erase(0, 1);
        std::istringstream words(line.rest);
        for (std::string w; words >> w;) line.args.push_back(w);
        const auto& c = line.command;
        // A missing argument keeps the default timeout. The count of used characters rejects "5s",
        // which stod alone would read as 5, and the negated comparison rejects NaN as well as zero
        // and negatives.
        auto timeoutAt = [&](size_t i) {
            if (line.args.size() <= i) return;
            try {
                size_t used = 0;
                line.timeout = std::stod(line.args[i], &used);
                if (used != line.args[i].size() || !(line.timeout > 0)) throw std::invalid_argument("");
            } catch (const std::exception&) {
                fail("expected a timeout in seconds above 0, not '" + line.args[i] + "'");
            }
        };
        if (c == "scene" || c == "object" || c == "gone" || c == "tap-object") {
            if (line.args.empty() || line.args.size() > 2) fail(c + " takes a name and an optional timeout");
            timeoutAt(1);
        } else if (c == "either") {
            if (line.args.size() < 2 || line.args.size() > 3)
                fail("either takes an object's name, scenes and an optional timeout");
            timeoutAt(2);
        } else if (c == "gate") {
            if (line.args.size() > 1) fail("gate takes an optional timeout");
            timeoutAt(0);
        } else if (c == "wait") {
            // The duration is stored in the timeout field, so it must be given and be above 0.
            if (line.args.size() != 1) fail("wait takes seconds");
            timeoutAt(0);
        } else if (c == "shot" || c == "say") {
            if (line.rest.empty()) fail(c + " needs a text");
        } else if (c == "when-scene" || c == "when-object" || c == "unless-object") {
            if (line.args.size() != 1) fail(c + " takes one name");
            // The line is appended only at the bottom of the loop, so the current size is the
            // index it is about to get.
            open.push_back(a._lines.size());
        } else if (c == "end") {
            if (open.empty()) fail("end without a when- line");
            // The current size is the index of this "end", and one more is the line after it: an
            // "end" at index 5 gives blockEnd 6. Taking the last open entry pairs nested blocks
            // from the inside out.
            a._lines[open.back()].blockEnd = a._lines.size() + 1;
            open.pop_back();
        } else if (IsInput(c)) {
            // The input parser checks the arguments now, so a bad gesture fails before the run.
            try {
                // The result is thrown away; only the exception matters here. The leading "0 " is
                // the time field that input scripts have and autoplay lines lack.
                Engine::ScriptedInput::Parse("0 " + c + " " + line.rest);
            } catch (const std::exception& e) {
                fail(e.what());
            }
        } else {
            fail("unknown command '" + c + "'");
        }
        // Every accepted command is stored, "end" included, because blockEnd counts on these
        // indices.
        a._lines.push_back(std::move(line));
    }
    if (!open.empty()) {
        // Goes back to the innermost unclosed block so that the message names its opening line,
        // not the last line of the script.
        number = a._lines[open.back()].number;
        fail("this block has no end");
    }
    return a;
}

Autoplay Autoplay::Load(const std::string& path) {
    // The error_code overloads do not throw, so a missing path or a folder ends in the message
    // below. The size is checked before anything is read into memory.
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        throw std::runtime_error("Autoplay: " + path + " is not a readable file");
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes)
        throw std::runtime_error("Autoplay: " + path + " is larger than " + std::to_string(kMaxScriptBytes) +
                                 " bytes");
    std::ifstream f(path, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // Catches a failed open. An empty file sets the fail bit on the string stream, not on f, and
    // parses to a script with no lines.
    if (!f) throw std::runtime_error("Autoplay: cannot read " + path);
    return Parse(text.str());
}

void Autoplay::Step(double time, Engine::App& app, Engine::InputQueue& queue, int screenWidth,
                    int screenHeight, const Hooks& hooks) {
    // The gesture runs on its own clock, starting at 0 when StartGesture was called.
    _gesture.Feed(time - _gestureStart, queue, screenWidth, screenHeight);
    // Commands that take no time run one after another in the same Step; a wait returns, and a
    // pause or gesture ends the loop through _busyUntil.
    while (!failed() && _pc < _lines.size() && time >= _busyUntil) {
        const Line& line = _lines[_pc];
        const std::string& c = line.command;
        // Gives the condition back and keeps the wait's start times. The first failing try records
        // both clocks, and success resets _waitStarted to -1 so the next wait starts afresh.
        auto waitFor = [&](bool done) {
            if (done) {
                _waitStarted = -1;
                return true;
            }
            const auto now = std::chrono::steady_clock::now();
            if (_waitStarted < 0) {
                _waitStarted = time;
                _waitStartedReal = now;
            }
            const double realWaited = std::chrono::duration<double>(now - _waitStartedReal).count();
            // Both clocks must pass the limit: if headless frames run through 20 s of game time in
            // 3 real seconds, the wait goes on until 20 real seconds are over too.
            if (time - _waitStarted > line.timeout && realWaited > line.timeout) {
                _error = "Autoplay: line " + std::to_string(line.number) + ": '" + c + " " + line.rest +
                         "' still waiting after " + std::to_string(int(line.timeout)) +
                         " s (the active scene is " + app.activeScene().name() + ")";
            }
            return false;
        };
        if (c == "scene") {
            if (!waitFor(SceneMatches(app.activeScene().name(), SplitBar(line.args[0])))) return;
        } else if (c == "object") {
            if (!waitFor(ActiveObjectExists(app, line.args[0]))) return;
        } else if (c == "gone") {
            if (!waitFor(!ActiveObjectExists(app, line.args[0]))) return;
        } else if (c == "either") {
            if (!waitFor(ActiveObjectExists(app, line.args[0]) ||
                         SceneMatches(app.activeScene().name(), SplitBar(line.args[1]))))
                return;
        } else if (c == "tap-object" || c == "gate") {
            // Looked up anew in each Step and never kept, since the object may be destroyed or
            // replaced between frames.
            auto* target = c == "gate" ? GateAnswer(app) : FindActiveObject(app, line.args[0]);
            if (!waitFor(target != nullptr)) return;
            auto p = ReferencePointOf(*target);
            StartGesture("tap " + std::to_string(p.x) + " " + std::to_string(p.y), time, queue, screenWidth,
                         screenHeight);
        } else if (c == "wait") {
            _busyUntil = time + line.timeout;
        } else if (c == "shot") {
            if (hooks.shot) hooks.shot(line.rest);
        } else if (c == "say") {
            if (hooks.say) hooks.say(line.rest);
        } else if (c == "when-scene" || c == "when-object" || c == "unless-object") {
            // Tested once on arrival, without waiting. "when-scene" compares one whole name and
            // does not split at "|".
            bool holds = c == "when-scene"    ? app.activeScene().name() == line.args[0]
                         : c == "when-object" ? ActiveObjectExists(app, line.args[0])
                                              : !ActiveObjectExists(app, line.args[0]);
            if (!holds) {
                // blockEnd is already the line after the "end", so the increment at the bottom of
                // the loop must be skipped.
                _pc = line.blockEnd;
                continue;
            }
        } else if (c == "end") {
        } else {
            StartGesture(c + " " + line.rest, time, queue, screenWidth, screenHeight);
        }
        ++_pc;
    }
}

// Replaces the current gesture, so it may run only once _busyUntil has passed, or the rest of the
// old one would be lost. The feed at 0 lets the new one begin in this frame. With an end time of
// 0.5, a gesture started at 10 holds back the next command until about 10.533.
void Autoplay::StartGesture(const std::string& command, double time, Engine::InputQueue& queue,
                            int screenWidth, int screenHeight) {
    _gesture = Engine::ScriptedInput::Parse("0 " + command);
    _gestureStart = time;
    _gesture.Feed(0, queue, screenWidth, screenHeight);
    // Two frames after the last event, so a release is seen before the next gesture.
    _busyUntil = time + _gesture.endTime() + 2.0 / 60.0;
}

}  // namespace Pigmo::App
