/*
 * Drives one tween through delay, startup, loops, completion and kill. A top-level tween
 * accumulates time step by step in Advance, while a nested one is placed at an absolute time by
 * its sequence through GotoNested; both end in RenderLoop, which applies the yoyo mirroring before
 * the virtual Render. User code can run inside rendering and callbacks and may kill the tween, so
 * the active flag is checked again after such calls.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"

namespace Engine {

namespace Detail {

TweenHandlerId TweenCallbacks::Add(Fn fn) {
    // Copies the list instead of changing it, because Raise may be walking the old one. A handler
    // added during a raise therefore first runs at the next raise, and one removed during it still
    // runs in the current one.
    auto next = std::make_shared<List>(_list ? *_list : List{});
    // Incremented before use, so ids start at 1 and 0 can mean no handler.
    next->emplace_back(++_next, std::move(fn));
    _list = std::move(next);
    return {_next};
}

bool TweenCallbacks::Remove(TweenHandlerId id) {
    if (!_list || !id) return false;
    auto next = std::make_shared<List>();
    bool found = false;
    for (auto& h : *_list)
        if (h.first == id.id)
            found = true;
        else
            next->push_back(h);
    if (found) _list = next->empty() ? nullptr : std::move(next);
    return found;
}

void TweenCallbacks::Raise(const Object* context) {
    if (_owner) {
        auto owner = _owner;  // the callback may replace itself
        Log::Guarded(context, owner);
    }
    auto snapshot = _list;
    if (!snapshot) return;
    for (auto& h : *snapshot) Log::Guarded(context, h.second);
}

void TweenCallbacks::Clear() {
    _owner = nullptr;
    _list.reset();
}

}  // namespace Detail

namespace {
float SaneDuration(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }
}  // namespace

Tween::Tween(float duration) : _duration(SaneDuration(duration)) {}

void Tween::SetDuration(float d) { _duration = SaneDuration(d); }

TweenPtr Tween::SetEase(Ease ease, float overshoot) {
    _ease = ease;
    _overshoot = overshoot;
    return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, and 0 becomes a single loop.
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
    return shared_from_this();
}
TweenPtr Tween::SetDelay(float seconds) {
    _delay = SaneDuration(seconds);
    // Once started, the countdown is over; a new delay then affects only FullDuration and nested
    // placement.
    if (!_started) _delayLeft = _delay;
    return shared_from_this();
}
TweenPtr Tween::SetId(std::string id) {
    _id = std::move(id);
    return shared_from_this();
}
TweenPtr Tween::SetTarget(const Object* target) {
    _target = target;
    // The shared liveness record lets a destroyed target be noticed without following the raw
    // pointer.
    _targetLife = target ? target->liveness() : nullptr;
    return shared_from_this();
}
TweenPtr Tween::SetUnscaledTime(bool unscaled) {
    _unscaled = unscaled;
    return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return shared_from_this();
}
TweenPtr Tween::SetSnapping(bool snapping) {
    _snapping = snapping;
    return shared_from_this();
}
TweenPtr Tween::SetOnComplete(std::function<void()> fn) {
    _onComplete.Set(std::move(fn));
    return shared_from_this();
}
TweenPtr Tween::SetOnKill(std::function<void()> fn) {
    _onKill.Set(std::move(fn));
    return shared_from_this();
}

void Tween::Play() {
    if (_active) _playing = true;
}
void Tween::Pause() { _playing = false; }

// A delay of 0.5 with three loops of 2 s gives 6.5; an endless tween gives 2.5.
float Tween::FullDuration() const { return _delay + _duration * float(_loops < 0 ? 1 : _loops); }

float Tween::EasedProgress(float time) const {
    // A zero-length tween shows its end state, and the division below is avoided.
    if (_duration <= 0) return 1.0f;
    return EaseValue(_ease, time / _duration, _overshoot);
}

void Tween::Startup() {
    // Set before the hook, so a re-entrant step or Complete from OnStartup does not start it
    // twice.
    _started = true;
    OnStartup();
}

// In a backward loop of 2 s, loop time 0.5 renders 1.5.
void Tween::RenderLoop(float loopTime) { Render(_backward ? _duration - loopTime : loopTime); }

void Tween::Advance(float dt) {
    // Nested tweens are refused here because their sequence alone sets their time.
    if (!_active || !_playing || _complete || _owner) return;
    if (HasDeadTarget()) {
        Kill(false);
        return;
    }
    if (!(dt >= 0)) dt = 0;
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // Carries the overshoot into the first loop: with 0.1 s of delay left, a step of 0.25
        // leaves 0.15 to play.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    if (!_started) Startup();
    if (!_active) return;

    const bool yoyo = _loopType == LoopType::Yoyo;
    if (_duration <= 0) {
        // One loop per step, so an endless zero-length tween never spins.
        RenderLoop(0);
        ++_completedLoops;
        if (_loops >= 0 && _completedLoops >= _loops) {
            Finish();
            return;
        }
        if (yoyo) _backward = !_backward;
        OnLoopStart();
        return;
    }

    _elapsed += dt;
    if (_loops < 0 && _elapsed > 8 * _duration) {
        // A long stall: skip whole loops instead of walking them.
        int skip = int(std::floor(_elapsed / _duration)) - 1;
        _elapsed -= float(skip) * _duration;
        _completedLoops += skip;
        if (yoyo && (skip % 2)) _backward = !_backward;
    }
    while (_elapsed >= _duration) {
        if (_loops >= 0 && _completedLoops + 1 >= _loops) {
            ++_completedLoops;
            // The last loop is pinned to its exact end, and time beyond it is discarded.
            _elapsed = _duration;
            RenderLoop(_duration);
            if (_active) Finish();
            return;
        }
        // Shows the loop's end state before the next loop resets anything.
        RenderLoop(_duration);
        if (!_active) return;
        _elapsed -= _duration;
        ++_completedLoops;
        if (yoyo) _backward = !_backward;
        OnLoopStart();
    }
    RenderLoop(_elapsed);
}

void Tween::Finish() {
    // Set before the callbacks, so a Complete call from one of them returns at once.
    _complete = true;
    auto self = shared_from_this();  // a callback may drop the last outside handle
    _onComplete.Raise(_target);
    if (_autoKill) Kill(false);
}

void Tween::Complete() {
    if (!_active || _complete) return;
    if (HasDeadTarget()) {
        Kill(false);
        return;
    }
    if (!_started) Startup();
    if (!_active) return;
    if (_loops >= 0) {
        // A yoyo with an even count ends on a backward loop: with two loops the final render is at
        // time 0, the start value. An endless tween keeps its present direction instead.
        _backward = _loopType == LoopType::Yoyo && ((_loops - 1) % 2 == 1);
        _completedLoops = _loops;
    }
    _elapsed = _duration;
    _delayLeft = 0;
    RenderLoop(_duration);
    if (_active) Finish();
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    auto self = shared_from_this();
    if (complete && !_complete) {
        bool autoKill = _autoKill;
        _autoKill = false;  // completion first, then this kill
        Complete();
        _autoKill = autoKill;
        // A completion callback or a dead target may have killed it already, in which case the
        // kill callbacks have run.
        if (!_active) return;
    }
    // Cleared before the callbacks, so a nested Kill call returns early and they run once.
    _active = false;
    _playing = false;
    OnKilled();
    _onKill.Raise(_target);
}

void Tween::GotoNested(float time) {
    if (!_active) return;
    if (time < _delay) {
        // Before its delay has passed, an unstarted tween is left untouched, while a started one
        // is rewound to its start.
        if (!_started) return;
        time = 0;
    } else {
        time -= _delay;
    }
    if (!_started) Startup();
    if (!_active) return;
    const int loops = _loops < 0 ? 1 : _loops;
    const float full = _duration * float(loops);
    int index;
    float local;
    // Also catches zero duration, since full is then 0, so the division below never sees it. For
    // three loops of 1 s, time 1.25 gives index 1 and local 0.25, which a yoyo renders as 0.75.
    if (time >= full) {
        index = loops - 1;
        local = _duration;
    } else {
        index = int(std::floor(time / _duration));
        local = time - float(index) * _duration;
    }
    _backward = _loopType == LoopType::Yoyo && (index % 2 == 1);
    _completedLoops = time >= full ? loops : index;
    RenderLoop(local);
    // Completion is raised once per pass and without auto-kill, so the sequence can still rewind
    // and replay the tween.
    if (time >= full && !_complete) {
        _complete = true;
        _onComplete.Raise(_target);
    }
}

void Tween::ResetNested() {
    // _started is kept, so a replay does not read the start values again.
    _complete = false;
    _completedLoops = 0;
}

}  // namespace Engine
