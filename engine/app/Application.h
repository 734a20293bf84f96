#pragma once
// Run-time settings of the application that the window host applies: whether the game keeps
// running while its window is not in front, the frame-rate cap, and whether the screen may dim
// or sleep. (Multi-touch is Input's multiTouchEnabled.) One set per app; headless runs keep them
// as flags.

#include "engine/core/Event.h"

namespace Engine {

class App;

// Screen sleep timeouts in seconds, or one of these.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    static Application& Of(App& app);
    static Application& Current();

    bool runInBackground() const { return _runInBackground; }
    void set_runInBackground(bool on) { _runInBackground = on; }
    // Frames a second the host aims at; 0 or less means the platform's default (60 here).
    int targetFrameRate() const { return _targetFrameRate; }
    void set_targetFrameRate(int fps) { _targetFrameRate = fps; }
    int sleepTimeout() const { return _sleepTimeout; }
    void set_sleepTimeout(int timeout) { _sleepTimeout = timeout; }
    // Set by the window host.
    bool isFocused() const { return _focused; }
    void set_isFocused(bool focused) { _focused = focused; }

    // Whether the host should step frames now.
    bool ShouldRun() const { return _focused || _runInBackground; }
    // Seconds a frame is given by the cap.
    float FrameBudget() const { return 1.0f / float(_targetFrameRate > 0 ? _targetFrameRate : 60); }

    // Raised once by the host when the run is about to end (the window closed, a signal, the
    // frames ran out): what must reach the disk is saved in its handlers, synchronously or through
    // work the host waits for before the process ends.
    Event<> quitting;
    void Quit() {
        if (_quit) return;
        _quit = true;
        quitting.Raise();
    }
    bool isQuitting() const { return _quit; }

private:
    bool _runInBackground = false;
    int _targetFrameRate = -1;
    int _sleepTimeout = SleepTimeout::SystemSetting;
    bool _focused = true;
    bool _quit = false;
};

}  // namespace Engine
