/*
 * Adds up frame time while running and raises the callback at the time-out; both start calls count
 * from zero.
 */
#include "components/timer/SimpleTimer.h"

#include "engine/app/Time.h"

namespace Pigmo::Minigames::Components {

void SimpleTimer::StartTimer() {
    _timer = 0;
    _running = true;
}

void SimpleTimer::StartTimer(float timeout, bool cyclic) {
    _timeout = timeout;
    _timer = 0;
    _cyclic = cyclic;
    _running = true;
}

void SimpleTimer::StopTimer() { _running = false; }

void SimpleTimer::Update() {
    if (!_running) return;
    _timer += Engine::Time::deltaTime();
    if (!(_timer >= _timeout)) return;
    // Cleared before the callback, so a one-shot timer restarted from inside it keeps running.
    _running = false;
    if (!TimeOutCallback.Empty()) TimeOutCallback.Raise();
    if (_cyclic) {
        // The overshoot is dropped: a count of 1.02 against a time-out of 1 restarts at 0, not
        // 0.02.
        _timer = 0;
        _running = true;
    }
}

void SimpleTimer::OnDestroy() { TimeOutCallback.Clear(); }

}  // namespace Pigmo::Minigames::Components
