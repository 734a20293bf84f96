#pragma once
// Tweens: values animated over time. A tween is a shared handle (TweenPtr); the tween runner of
// the current app owns every playing tween and advances it once a frame in the Tweens phase, by
// scaled time unless told otherwise. A tween plays from its creation; its start value is read at
// its first step (after its delay), the end value is fixed at creation.
//
// Callbacks: completion and kill each have a replacing setter (the owner's callback, run first)
// and a list of added handlers (run in the order added). Completion runs before the automatic
// kill. Kill(false) stops without completing. A tween with a target is killed (kill callbacks
// only) at the first step after its target was destroyed. Exceptions from callbacks are logged
// as unhandled; they never stop the runner.
//
// Loops: a count or -1 for endless, restart or yoyo; the ease applies per loop. Durations that
// are negative or not finite count as 0; a zero-length tween completes at its first step and an
// endless zero-length one advances one loop per step.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType { Restart, Yoyo };

struct TweenHandlerId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandlerId&) const = default;
};

namespace Detail {
// A callback list whose raise runs a snapshot, so handlers may remove themselves.
class TweenCallbacks {
public:
    using Fn = std::function<void()>;
    TweenHandlerId Add(Fn fn);
    bool Remove(TweenHandlerId id);
    void Set(Fn fn) { _owner = std::move(fn); }
    // Owner's callback first, then the added handlers; each guarded on its own.
    void Raise(const Object* context);
    void Clear();
    size_t Count() const { return (_owner ? 1 : 0) + (_list ? _list->size() : 0); }

private:
    using List = std::vector<std::pair<uint64_t, Fn>>;
    Fn _owner;
    std::shared_ptr<const List> _list;
    uint64_t _next = 0;
};
}  // namespace Detail

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween so calls can be chained.
    TweenPtr SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr SetDelay(float seconds);
    TweenPtr SetId(std::string id);
    TweenPtr SetTarget(const Object* target);
    TweenPtr SetUnscaledTime(bool unscaled = true);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetSnapping(bool snapping);
    // Replaces the owner's callback (added handlers stay).
    TweenPtr SetOnComplete(std::function<void()> fn);
    TweenPtr SetOnKill(std::function<void()> fn);

    TweenHandlerId AddOnComplete(std::function<void()> fn) { return _onComplete.Add(std::move(fn)); }
    bool RemoveOnComplete(TweenHandlerId id) { return _onComplete.Remove(id); }
    TweenHandlerId AddOnKill(std::function<void()> fn) { return _onKill.Add(std::move(fn)); }
    bool RemoveOnKill(TweenHandlerId id) { return _onKill.Remove(id); }

    void Play();
    void Pause();
    // Stops the tween; with `complete` it first jumps to its end and completes.
    void Kill(bool complete = false);
    // Jumps to the end and completes (then kills, with auto-kill on).
    void Complete();

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _owner != nullptr; }

    const std::string& id() const { return _id; }
    Ease ease() const { return _ease; }
    int loops() const { return _loops; }
    LoopType loopType() const { return _loopType; }
    float delay() const { return _delay; }
    bool unscaledTime() const { return _unscaled; }
    bool snapping() const { return _snapping; }
    const Object* target() const { return _target; }
    bool HasDeadTarget() const { return _targetLife && !_targetLife->alive; }
    // Length of one loop, and of every loop with the delay (an endless tween counts one loop).
    float Duration() const { return _duration; }
    float FullDuration() const;
    int CompletedLoops() const { return _completedLoops; }

    // Advances by `dt` seconds; the runner calls it, tests may call it on tweens they hold.
    void Advance(float dt);

protected:
    explicit Tween(float duration);
    // Reads start values; called once, at the first step past the delay.
    virtual void OnStartup() {}
    // Shows the state at `time` within one loop (0..Duration), already mirrored for yoyo.
    virtual void Render(float time) = 0;
    // A new loop starts (restart or yoyo turn).
    virtual void OnLoopStart() {}
    // The tween was killed.
    virtual void OnKilled() {}
    float EasedProgress(float time) const;
    void SetDuration(float d);
    void SetDefaultEase(Ease ease) { _ease = ease; }
    bool started() const { return _started; }

private:
    friend class Sequence;
    void Startup();
    void RenderLoop(float loopTime);
    void Finish();
    // Places a nested tween at `time` since its start in the owning sequence (delay included).
    void GotoNested(float time);
    void ResetNested();

    std::string _id;
    float _duration = 0;
    float _delay = 0;
    float _delayLeft = 0;
    Ease _ease = kDefaultEase;
    float _overshoot = kDefaultOvershoot;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _snapping = false;
    const Object* _target = nullptr;
    std::shared_ptr<Detail::Liveness> _targetLife;

    bool _active = true;
    bool _playing = true;
    bool _started = false;
    bool _complete = false;
    bool _backward = false;  // inside a yoyo's backward loop
    float _elapsed = 0;      // within the current loop
    int _completedLoops = 0;
    Sequence* _owner = nullptr;

    Detail::TweenCallbacks _onComplete;
    Detail::TweenCallbacks _onKill;
};

}  // namespace Engine
