/*
 * Runs the hint hand as a small state machine around one countdown, one animator and two tweens. A
 * start method either shows its hint now, by placing the hand and setting the animator's bools, or
 * passes through Arm, after which Update counts down and Fire calls the same kind of start without
 * a delay. A stop method hides the hand and ends its motion, then either arms the hint again or
 * disarms it. Drags, paths and rubs share one tween, one animator bool and one armed start, so
 * they replace each other. LateUpdate keeps the hand on a target while one is set.
 */
#include "components/help/HelpHandController.h"

#include <cmath>

#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector3;

// Registered at construction, so the handlers are in place before a clip can report anything.
HelpHandController::HelpHandController() {
    AddAnimationEventHandler("AnimationEvent_TapFinish",
                             [this](const Engine::AnimationEvent&) { AnimationEvent_TapFinish(); });
    AddAnimationEventHandler("AnimationEvent_MultiTap",
                             [this](const Engine::AnimationEvent&) { AnimationEvent_MultiTap(); });
}

void HelpHandController::Awake() { _animator = GetComponent<Engine::Animator>(); }

void HelpHandController::SetTargetTransform(Engine::Transform* t) {
    _targetTransform = t;
    // Kept apart from the reference, which also turns null when the target is destroyed;
    // LateUpdate needs both to tell a lost target from one that was cleared.
    _following = t != nullptr;
}

// Without an animator each bool reads as false.
bool HelpHandController::GetBool(const char* name) const { return _animator && _animator->GetBool(name); }

void HelpHandController::SetBool(const char* name, bool value) {
    if (_animator) {
        _animator->SetBool(name, value);
    } else if (!_warnedNoAnimator) {
        // Each start and stop sets several bools, so without this flag one missing animator would
        // fill the log.
        _warnedNoAnimator = true;
        Engine::Log::Error(
            "[HelpHandController] " + gameObject()->name() + ": no animator; the hand stays unseen", this);
    }
}

// Written as a negated comparison because NaN fails every comparison and so lands here too. A
// distance of 10 at a velocity of 4 takes 2.5 seconds.
float HelpHandController::MoveDuration(float distance) const {
    // A zero or broken velocity gives a move that takes no time, never an endless or NaN one.
    if (!(_dragVelocity > 0) || !std::isfinite(_dragVelocity)) return 0;
    return distance / _dragVelocity;
}

// Here `_dragTarget` is the width and height of an area centred on `_position`, not an end point
// as it is for a drag. With a position of (1, 2) and a target of (4, 2), x falls in -1..3 and y in
// 1..3.
Vector3 HelpHandController::RandomPoint() const {
    float x = Engine::Random::Range(_position.x - _dragTarget.x * 0.5f, _position.x + _dragTarget.x * 0.5f);
    float y = Engine::Random::Range(_position.y - _dragTarget.y * 0.5f, _position.y + _dragTarget.y * 0.5f);
    return {x, y, 0};
}

void HelpHandController::KillDragTween() {
    if (_dragTween) _dragTween->Kill(false);
    _dragTween.reset();
}

void HelpHandController::StartMove(Engine::TweenPtr tween) {
    KillDragTween();
    _dragTween = std::move(tween);
}

// --- Arming and the idle countdown ---

void HelpHandController::Arm(ArmedStart start) {
    // `_helpEnabled` gates only the delayed hints; a start without delay and StartTimer ignore it.
    if (!_helpEnabled) return;
    _running = true;
    _timer = _helpTimeout;
    // Another armed start restarts the countdown but doesn't change which hint it ends in, until
    // the first is disarmed.
    if (!_helpTimerCallback) _helpTimerCallback = start;
}

// Stops the countdown whichever hint is armed, but forgets the armed hint only if it is the
// caller's own.
void HelpHandController::Disarm(ArmedStart start) {
    _running = false;
    _timer = _helpTimeout;
    if (_helpTimerCallback == start) _helpTimerCallback.reset();
}

void HelpHandController::Fire(ArmedStart start) {
    switch (start) {
        case ArmedStart::Tap:
            StartTap(false);
            break;
        case ArmedStart::RandomTap:
            StartRandomTap(false);
            break;
        case ArmedStart::Scratch:
            StartScratch(false);
            break;
        case ArmedStart::Drag:
            StartDrag(false);
            break;
    }
}

// Restarts the countdown for whatever is already armed, so a hint that has fired can come again.
// With nothing armed it simply runs out.
void HelpHandController::StartTimer() {
    _running = true;
    _timer = _helpTimeout;
}

void HelpHandController::StopTimer() {
    _running = false;
    _timer = _helpTimeout;
}

void HelpHandController::Update() {
    if (!_running) return;
    _timer -= Engine::Time::deltaTime();
    if (_timer < 0) {
        // Cleared before firing so the countdown ends once; without it the timer would stay below
        // zero and the hint would start again each frame.
        _running = false;
        if (_helpTimerCallback) Fire(*_helpTimerCallback);
    }
}

void HelpHandController::LateUpdate() {
    if (!_following) return;
    if (!_targetTransform) {
        // The followed object went away: the tap that pointed at it ends here.
        Engine::Log::Warning(
            "[HelpHandController] " + gameObject()->name() + ": the followed target was destroyed", this);
        _following = false;
        // Only a running tap hint is stopped; another hint keeps its bools and just loses the
        // follow.
        if (_tap()) StopTapTransform(false);
        return;
    }
    // Runs each frame, so it overrides the place a start method gave the hand while a target is
    // set.
    transform()->set_position(_targetTransform->position());
}

// Both tweens move this object's transform and the drag one loops endlessly, so they must not
// outlive it.
void HelpHandController::OnDestroy() {
    KillDragTween();
    if (_multitapTween) _multitapTween->Kill(false);
    _multitapTween.reset();
}

// --- Tap ---

void HelpHandController::StartTap(bool delayed) {
    if (delayed) return Arm(ArmedStart::Tap);
    transform()->set_position(_position);
    _visible(true);
    _tap(true);
}

void HelpHandController::StopTap(bool reset) {
    _visible(false);
    _tap(false);
    // A leftover count would otherwise cut the next tap hint short.
    _onceCount = 0;
    if (reset)
        StartTap(true);
    else
        Disarm(ArmedStart::Tap);
}

void HelpHandController::TapNumber(int cnt) {
    StartTap(false);
    // Set after the hint starts. With 2, the first finished tap leaves 1 and the second reaches 0,
    // which stops the hint.
    _onceCount = cnt;
}

void HelpHandController::AnimationEvent_TapFinish() {
    // For a hint started by StartTap with the count at 0, this goes to -1 and below, so the hint
    // runs until it is stopped.
    --_onceCount;
    if (_onceCount == 0) StopTap(false);
}

// --- Random taps ---

void HelpHandController::StartRandomTap(bool delayed) {
    if (delayed) return Arm(ArmedStart::RandomTap);
    transform()->set_position(RandomPoint());
    _visible(true);
    _multiTap(true);
}

void HelpHandController::StopRandomTap(bool reset) {
    _visible(false);
    _multiTap(false);
    if (_multitapTween) _multitapTween->Kill(false);
    _multitapTween.reset();
    if (reset)
        StartRandomTap(true);
    else
        Disarm(ArmedStart::RandomTap);
}

void HelpHandController::AnimationEvent_MultiTap() {
    // A hop still under way is ended first, so two tweens don't pull the hand to different points.
    if (_multitapTween) _multitapTween->Kill(false);
    _multitapTween = Engine::Tweens::Move(transform(), RandomPoint(), kHopDuration);
}

// --- Tap on an object ---

void HelpHandController::StartTapTransform(bool delayed) {
    // Shares the armed slot of the plain tap, so the two can't be armed side by side.
    if (delayed) return Arm(ArmedStart::Tap);
    if (!_targetTransform) {
        Engine::Log::Error(
            "[HelpHandController] " + gameObject()->name() + ": StartTapTransform without a target", this);
        return;
    }
    transform()->set_position(_targetTransform->position());
    _visible(true);
    _tap(true);
}

void HelpHandController::StopTapTransform(bool reset) {
    _visible(false);
    _tap(false);
    // Ends the following; arming again below doesn't need a target.
    SetTargetTransform(nullptr);
    if (reset)
        StartTapTransform(true);
    else
        Disarm(ArmedStart::Tap);
}

// --- Scratch ---

void HelpHandController::StartScratch(bool delayed) {
    if (delayed) return Arm(ArmedStart::Scratch);
    transform()->set_position(_position);
    _visible(true);
    _scratch(true);
}

void HelpHandController::StopScratch(bool reset) {
    _visible(false);
    _scratch(false);
    if (reset)
        StartScratch(true);
    else
        Disarm(ArmedStart::Scratch);
}

// --- Drag, drag along a path, rub ---

void HelpHandController::StartDrag(bool delayed) {
    if (delayed) return Arm(ArmedStart::Drag);
    transform()->set_position(_position);
    // The time for one sweep: 8 units at a velocity of 4 take 2 seconds, then the hand starts over
    // from `_position`.
    float duration = MoveDuration(Vector3::Distance(_position, _dragTarget));
    StartMove(Engine::Tweens::Move(transform(), _dragTarget, duration)
                  ->SetEase(Engine::Ease::InOutCubic)
                  ->SetLoops(-1, Engine::LoopType::Restart));
    _visible(true);
    _drag(true);
}

void HelpHandController::StopDrag(bool reset) {
    _visible(false);
    _drag(false);
    // The loop has no end of its own, so hiding the hand alone would leave it moving unseen.
    KillDragTween();
    if (reset)
        StartDrag(true);
    else
        Disarm(ArmedStart::Drag);
}

void HelpHandController::StartDragPath(bool delayed) {
    if (delayed) return Arm(ArmedStart::Drag);
    // Checked before anything changes: the first point is the start and at least one more is
    // needed to move to.
    if (_positions.size() < 2) {
        Engine::Log::Error("[HelpHandController] " + gameObject()->name() +
                               ": StartDragPath needs at least two "
                               "points, got " +
                               std::to_string(_positions.size()),
                           this);
        return;
    }
    transform()->set_position(_positions.front());
    float length = 0;
    // The summed length keeps the average speed equal to that of a straight drag: (0, 0), (3, 0),
    // (3, 4) is 3 + 4 = 7 units, or 1.75 seconds at a velocity of 4.
    for (size_t i = 1; i < _positions.size(); ++i)
        length += Vector3::Distance(_positions[i - 1], _positions[i]);
    // The first point is left out because the hand already stands on it.
    std::vector<Vector3> waypoints(_positions.begin() + 1, _positions.end());
    StartMove(Engine::Tweens::Path(transform(), std::move(waypoints), MoveDuration(length))
                  ->SetEase(Engine::Ease::InOutCubic)
                  ->SetLoops(-1, Engine::LoopType::Restart));
    _visible(true);
    _drag(true);
}

// A path uses the same tween, bool and armed start as a drag, so the same stop ends it.
void HelpHandController::StopDragPath(bool reset) { StopDrag(reset); }

void HelpHandController::StartRub(bool delayed) {
    if (delayed) return Arm(ArmedStart::Drag);
    transform()->set_position(_position);
    float duration = MoveDuration(Vector3::Distance(_position, _dragTarget));
    // Yoyo plays each second pass backwards, so the duration covers one direction and a full rub
    // takes twice as long.
    StartMove(Engine::Tweens::Move(transform(), _dragTarget, duration)
                  ->SetEase(Engine::Ease::InOutSine)
                  ->SetLoops(-1, Engine::LoopType::Yoyo));
    _visible(true);
    _drag(true);
}

void HelpHandController::StopRub(bool reset) { StopDrag(reset); }

}  // namespace Pigmo::Minigames::Components
