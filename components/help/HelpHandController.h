#pragma once
// The animated hint hand: shows a young child where to tap, drag, scratch or rub. It places and
// moves its own object and switches the bools of the animator on the same object ("Visible" and
// one per hint: "Tap", "MultiTap", "Scratch", "Drag"); the animator owns the picture and poses,
// and its clips report each finished tap cycle ("AnimationEvent_TapFinish") and each random-tap
// cycle ("AnimationEvent_MultiTap") through registered handlers, never by symbol lookup.
// Every hint starts at once (`delayed` false) or arms itself for the end of an idle countdown of
// `_helpTimeout` seconds (scaled time); the first armed start wins and stays armed after it
// fires. While TargetTransform is set the hand follows it after the frame's animators.
// Bad calls are logged and leave the hand as it is: a path of fewer than two points, a
// tap-on-object without a target; a followed target that is destroyed ends its tap hint.
// A moving hint started over another one replaces its tween (the old one is killed, never left
// looping where no stop can reach it).
// Designer fields: `_helpTimeout`, `_dragVelocity`, `_helpEnabled`.

#include <optional>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace Pigmo::Minigames::Components {

class HelpHandController : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    float _helpTimeout = 8;
    float _dragVelocity = 4;
    bool _helpEnabled = true;

    static constexpr float kHopDuration = 0.25f;

    HelpHandController();

    Engine::Vector3 Position1() const { return _position; }
    void SetPosition1(Engine::Vector3 p) { _position = p; }
    Engine::Vector3 Position2() const { return _dragTarget; }
    void SetPosition2(Engine::Vector3 p) { _dragTarget = p; }
    const std::vector<Engine::Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Engine::Vector3> p) { _positions = std::move(p); }
    Engine::Transform* TargetTransform() const { return _targetTransform.get(); }
    void SetTargetTransform(Engine::Transform* t);

    void StartTap(bool delayed);
    void StopTap(bool reset);
    void StartRandomTap(bool delayed);
    void StopRandomTap(bool reset);
    void StartTapTransform(bool delayed);
    void StopTapTransform(bool reset);
    void StartScratch(bool delayed);
    void StopScratch(bool reset);
    void StartDrag(bool delayed);
    void StopDrag(bool reset);
    void StartDragPath(bool delayed);
    void StopDragPath(bool reset);
    void StartRub(bool delayed);
    void StopRub(bool reset);

    // Starts the tap hint at once; it stops by itself after `cnt` tap cycles.
    void TapNumber(int cnt);
    void StartTimer();
    void StopTimer();

    void AnimationEvent_TapFinish();
    void AnimationEvent_MultiTap();

    // Read back by tests and the demo.
    bool IsTimerRunning() const { return _running; }
    float TimerLeft() const { return _timer; }
    int OnceCount() const { return _onceCount; }
    const Engine::TweenPtr& DragTween() const { return _dragTween; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class ArmedStart { Tap, RandomTap, Scratch, Drag };

    void Arm(ArmedStart start);
    void Disarm(ArmedStart start);
    void Fire(ArmedStart start);
    void StartMove(Engine::TweenPtr tween);
    void KillDragTween();
    Engine::Vector3 RandomPoint() const;
    float MoveDuration(float distance) const;

    bool GetBool(const char* name) const;
    void SetBool(const char* name, bool value);
    bool _visible() const { return GetBool("Visible"); }
    void _visible(bool v) { SetBool("Visible", v); }
    bool _tap() const { return GetBool("Tap"); }
    void _tap(bool v) { SetBool("Tap", v); }
    void _multiTap(bool v) { SetBool("MultiTap", v); }
    void _scratch(bool v) { SetBool("Scratch", v); }
    void _drag(bool v) { SetBool("Drag", v); }

    Engine::Ref<Engine::Animator> _animator;
    float _timer = 0;
    bool _running = false;
    Engine::Vector3 _position;
    Engine::Ref<Engine::Transform> _targetTransform;
    bool _following = false;  // a target was set and not cleared
    Engine::Vector3 _dragTarget;
    Engine::TweenPtr _dragTween;
    Engine::TweenPtr _multitapTween;
    std::vector<Engine::Vector3> _positions;
    int _onceCount = 0;
    std::optional<ArmedStart> _helpTimerCallback;
    bool _warnedNoAnimator = false;
};

}  // namespace Pigmo::Minigames::Components
