#pragma once
// The headless autoplay: a script of steps that waits for scenes and objects rather than for
// fixed times, so a slow load never makes a tap land on the wrong screen. One command a line:
//   scene <address>[|<address>...] [timeout]   wait until one of these scenes is the active one
//   object <name> [timeout]                    wait until an active object of this name exists
//   gone <name> [timeout]                      wait until no active object of this name exists
//   either <name> <address>[|<address>...] [timeout]   wait until an active object of this name
//                                              exists or one of these scenes is the active one
//   wait <seconds>                             let the game run
//   tap | down | move | up | drag | text | key ...   input, as in an input script without its time;
//                                              the next command starts once the gesture is over
//   tap-object <name> [timeout]                wait for an active object of this name, then tap its
//                                              centre (a UI element or anything with a transform)
//   gate [timeout]                             answer the parental gate as a grown-up: tap the
//                                              number that is the sum it asks for
//   shot <name>                                a screenshot of the next frame
//   say <text>                                 a line of the route
//   when-scene <address> / when-object <name> / unless-object <name>  ...  end
//                                              the block runs only if the condition holds
// "#" starts a comment. Timeouts are seconds (default 20) of game time and of real time both; a
// wait fails the run, naming the line, only once both have run out. While a wait for a scene or an
// object holds, the host lets real time pass too (waiting()): work on worker threads, such as the
// section menus' previews or a level's save, goes at the machine's pace, not the headless frames'.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace Engine {
class App;
}

namespace Pigmo::App {

class Autoplay {
public:
    // Throws std::runtime_error naming the line of a malformed command or an unclosed block.
    static Autoplay Parse(const std::string& text);
    static Autoplay Load(const std::string& path);

    struct Hooks {
        std::function<void(const std::string&)> shot;  // screenshot after the coming frame
        std::function<void(const std::string&)> say;   // one line of the route
    };

    // Runs the commands due before the frame at `time` seconds, queueing their input.
    void Step(double time, Engine::App& app, Engine::InputQueue& queue, int screenWidth, int screenHeight,
              const Hooks& hooks);
    bool finished() const { return _pc >= _lines.size() && _gesture.finished(); }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    // Whether the last Step stopped at a wait for a scene or an object that does not hold yet.
    bool waiting() const { return _waitStarted >= 0; }

private:
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        std::string rest;  // everything after the command, for input and text
        double timeout = 20;
        size_t blockEnd = 0;  // for a when- line: the line after its "end"
    };
    std::vector<Line> _lines;
    size_t _pc = 0;
    double _waitStarted = -1;
    std::chrono::steady_clock::time_point _waitStartedReal;
    double _busyUntil = 0;
    Engine::ScriptedInput _gesture = Engine::ScriptedInput::Parse("");
    double _gestureStart = 0;
    void StartGesture(const std::string& command, double time, Engine::InputQueue& queue, int screenWidth,
                      int screenHeight);
    std::string _error;
};

// True while an active object of this name exists in an open scene.
bool ActiveObjectExists(Engine::App& app, const std::string& name);

}  // namespace Pigmo::App
