/*
 * Separates having begun a play from advancing it, which is how Play tells a resume from a fresh
 * start.
 */
#include "engine/animation/PlayableDirector.h"

#include <cmath>
#include <string>

#include "engine/app/Time.h"
#include "engine/core/Log.h"

namespace Engine {

void PlayableDirector::set_duration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("PlayableDirector: invalid duration " + std::to_string(seconds) + ", using 0", this);
        seconds = 0;
    }
    _duration = seconds;
}

void PlayableDirector::Play() {
    if (_state == PlayState::Playing) return;
    if (!_started) _time = 0;
    _started = true;
    _state = PlayState::Playing;
}

void PlayableDirector::Pause() {
    if (_started) _state = PlayState::Paused;
}

void PlayableDirector::Stop() {
    if (!_started) return;
    _started = false;
    _state = PlayState::Paused;
    _time = 0;
    // Raised last, after the state is reset, so a handler may call Play and begin again from 0.
    _stopped.Raise(this);
}

void PlayableDirector::Update() {
    if (_state != PlayState::Playing) return;
    _time += Time::deltaTime();
    // With a duration of 0 the first Update ends the play.
    if (_time >= _duration) Stop();
}

}  // namespace Engine
