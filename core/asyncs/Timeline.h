#pragma once
// The timeline: a frame-driven scheduler of delayed actions and awaitable waits. The static
// facade `Timeline` owns one `TimelineService`, a component on the hidden object
// "GlobalTimeline" created on first use and kept across scene loads. The service holds three
// clocks: the update clock steps in Update, the late clock in LateUpdate, the fixed clock in
// every fixed step. Each clock counts steps, scaled and unscaled time in ticks of 1/65535 s, and
// keeps its pending entries in posting order; a step walks them from the last to the first, so
// entries due in the same step run latest-posted first. Main thread only.
// Negative delays and frame counts are taken as 0 (due at the next step). A throwing action is
// reported as unhandled and the walk goes on; the other entries keep their timing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Tavo::Core::Asyncs {

enum class TimeMode { None = 0, Scaled = 1, Unscaled = 2, Frames = 3 };
enum class TimeLineUpdateMode { Default = 0, Fixed = 1, Late = 2 };

// A reading of one clock.
struct CurrentTime {
    static constexpr uint64_t timeResolution = 65535;  // ticks per second

    uint64_t frame = 0;
    uint64_t time = 0;
    uint64_t unscaledTime = 0;

    CurrentTime operator+(const CurrentTime& o) const {
        return {frame + o.frame, time + o.time, unscaledTime + o.unscaledTime};
    }
    uint64_t GetTime(TimeMode mode) const;
    // Seconds to ticks: the single-precision product rounded half to even; negative and NaN give 0.
    static uint64_t FromSeconds(float seconds);
};

namespace Internal {

struct TimelineEntryState {
    CurrentTime start;
    uint64_t delay = 0;
    CurrentTime expire;
};

class TimelineEntry {
public:
    virtual ~TimelineEntry() = default;
    void Cancel() { cancelled = true; }
    void Invoke() {
        OnInvoke();
        invoked = true;
    }
    bool IsExpired(const CurrentTime& now) const;

    bool invoked = false;
    bool cancelled = false;
    TimeMode mode = TimeMode::None;
    TimelineEntryState _state;
    bool _removed = false;  // left the clock's list (ran, threw or found cancelled)

protected:
    virtual void OnInvoke() = 0;
};

class TimelineEntryVoid final : public TimelineEntry {
public:
    explicit TimelineEntryVoid(std::function<void()> action) : _action(std::move(action)) {}

protected:
    void OnInvoke() override {
        if (_action) _action();
    }

private:
    std::function<void()> _action;
};

template <class T>
class TimelineEntryArgs final : public TimelineEntry {
public:
    TimelineEntryArgs(std::function<void(T)> action, T args)
        : _action(std::move(action)), _args(std::move(args)) {}

protected:
    void OnInvoke() override {
        if (_action) _action(_args);
    }

private:
    std::function<void(T)> _action;
    T _args;
};

}  // namespace Internal

// The handle of a posted action; keeps its entry alive so the flags stay readable.
class ActionToken {
public:
    ActionToken() = default;
    explicit ActionToken(std::shared_ptr<Internal::TimelineEntry> entry) : _entry(std::move(entry)) {}
    bool invoked() const { return _entry && _entry->invoked; }
    bool cancelled() const { return _entry && _entry->cancelled; }
    void Cancel() const {
        if (_entry) _entry->Cancel();
    }

private:
    std::shared_ptr<Internal::TimelineEntry> _entry;
};

namespace Internal {

// One clock.
class TimelineInternal {
public:
    static TimeMode GetTimeMode(bool unscaled) { return unscaled ? TimeMode::Unscaled : TimeMode::Scaled; }

    ActionToken Post(TimeMode mode, uint64_t delay, std::shared_ptr<TimelineEntry> entry);
    void Restart();
    void Update(const CurrentTime& delta);

    const CurrentTime& time() const { return _time; }
    size_t PendingCount() const { return _entries.size(); }

private:
    CurrentTime _time;
    std::vector<std::shared_ptr<TimelineEntry>> _entries;
    bool _stepping = false;
};

}  // namespace Internal

class TimelineService : public Engine::Component {
public:
    TimelineService();

    // The next step of the chosen clock. A mode other than 0, 1 or 2 throws
    // ArgumentOutOfRangeException("mode", value) and posts nothing.
    ActionToken Post(TimeLineUpdateMode mode, std::function<void()> action);
    template <class T>
    ActionToken Post(TimeLineUpdateMode mode, std::function<void(T)> action, T args) {
        return ClockOf(mode).Post(
            TimeMode::Frames, 0,
            std::make_shared<Internal::TimelineEntryArgs<T>>(std::move(action), std::move(args)));
    }
    // After `frames` update steps.
    ActionToken Post(int frames, std::function<void()> action);
    template <class T>
    ActionToken Post(int frames, std::function<void(T)> action, T args) {
        return _timelineUpdate.Post(
            TimeMode::Frames, Frames(frames),
            std::make_shared<Internal::TimelineEntryArgs<T>>(std::move(action), std::move(args)));
    }
    // After `delay` seconds of scaled (or unscaled) time on the update clock.
    ActionToken Post(float delay, std::function<void()> action, bool unscaled);
    template <class T>
    ActionToken Post(float delay, std::function<void(T)> action, T args, bool unscaled) {
        return _timelineUpdate.Post(
            Internal::TimelineInternal::GetTimeMode(unscaled), CurrentTime::FromSeconds(delay),
            std::make_shared<Internal::TimelineEntryArgs<T>>(std::move(action), std::move(args)));
    }

    Internal::TimelineInternal& updateClock() { return _timelineUpdate; }
    Internal::TimelineInternal& lateClock() { return _timelineLateUpdate; }
    Internal::TimelineInternal& fixedClock() { return _timelineFixedUpdate; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    static uint64_t Frames(int frames) { return frames < 0 ? 0 : uint64_t(frames); }
    static CurrentTime StepDelta();
    Internal::TimelineInternal& ClockOf(TimeLineUpdateMode mode);

    Internal::TimelineInternal _timelineUpdate;
    Internal::TimelineInternal _timelineLateUpdate;
    Internal::TimelineInternal _timelineFixedUpdate;
};

class TimelineServiceAsyncExtension {
public:
    static Promise<> SkipFrames(TimelineService& service, int frames);
    static Promise<> Delay(TimelineService& service, float time, bool unscaled);
    static void DelayedAction(PromiseCompletionSource<> source);
};

class Timeline {
public:
    static constexpr const char* objectName = "GlobalTimeline";

    // Waits on the update clock; they return the wait's own promise (no wrapper routine).
    static Promise<> SkipFrame() { return SkipFrames(1); }
    static Promise<> SkipFrames(int frames);
    static Promise<> Delay(float seconds) { return Delay(seconds, false); }
    static Promise<> Delay(float seconds, bool unscaled);

    static void Post(TimeLineUpdateMode mode, std::function<void()> action);
    template <class T>
    static void Post(TimeLineUpdateMode mode, std::function<void(T)> action, T args) {
        (void)Service().Post<T>(mode, std::move(action), std::move(args));
    }
    template <class T>
    static void PostDelayed(int frames, std::function<void(T)> action, T args) {
        (void)Service().Post<T>(frames, std::move(action), std::move(args));
    }
    template <class T>
    static void PostDelayed(float seconds, std::function<void(T)> action, T args, bool unscaled) {
        (void)Service().Post<T>(seconds, std::move(action), std::move(args), unscaled);
    }

    // The service, created with its hidden object on first use (and again for a new app, whose
    // objects are its own).
    static TimelineService& Service();
};

// A stand-alone countdown (nothing in the game uses it).
class Ticker {
public:
    struct TickerEventArgs {
        Ticker* ticker = nullptr;
    };

    float timeout = 1;
    bool enabled = true;
    Engine::Event<Ticker&, const TickerEventArgs&> onTick;

    bool started() const { return _started; }
    bool complete() const { return _complete; }
    void StartTick() {
        _time = 0;
        _started = true;
        _complete = false;
    }
    void UpdateTick(float dt) {
        if (!enabled || !_started) return;
        _time += dt;
        if (timeout < _time) {
            _started = false;
            _complete = true;
            if (!onTick.Empty()) onTick.Raise(*this, _tickerEventArgs);
        }
    }
    void Cancel() {
        _started = false;
        _complete = false;
    }

private:
    float _time = -1;
    bool _started = false;
    bool _complete = false;
    TickerEventArgs _tickerEventArgs{this};
};

struct TimelineEventArgs {
    float time = 0;
    float dt = 0;
};
using TimelineEvent = std::function<void(const TimelineEventArgs&)>;

}  // namespace Tavo::Core::Asyncs
