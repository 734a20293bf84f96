/*
 * Runs delayed actions by comparing a clock's accumulated reading with the expiry stored when the
 * action was posted. TimelineService advances one of its three clocks in each of Update,
 * LateUpdate and FixedUpdate, and that clock then runs what is due. SkipFrames and Delay post an
 * action that completes a promise, so an awaiting routine is resumed from within a clock's step.
 * Timeline finds or creates the service these calls share.
 */
#include "core/asyncs/Timeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/asyncs/Exceptions.h"
#include "engine/app/App.h"
#include "engine/app/Time.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

uint64_t CurrentTime::GetTime(TimeMode mode) const {
    switch (mode) {
        case TimeMode::Scaled:
            return time;
        case TimeMode::Unscaled:
            return unscaledTime;
        case TimeMode::Frames:
            return frame;
        default:
            return 0;
    }
}

// Half a second gives 32767.5, exactly between two ticks; 32767 is odd, so the result is 32768.
// One second gives 65535.
uint64_t CurrentTime::FromSeconds(float seconds) {
    float p = seconds * 65535.0f;
    if (!(p > 0)) return 0;  // negative, zero and NaN
    // Converting a float beyond the range of uint64_t is undefined, so the value is capped
    // slightly below 2^64, which is about 1.845e19.
    if (p >= 1.8e19f) return std::numeric_limits<uint64_t>::max();
    float whole = std::floor(p);
    float r;
    if (p - whole == 0.5f)
        r = std::fmod(whole, 2.0f) == 0 ? whole : whole + 1;
    else
        r = std::floor(p + 0.5f);
    return uint64_t(r);
}

namespace Internal {

// Equality counts as expired, which makes an entry with delay 0 due at the very next step.
bool TimelineEntry::IsExpired(const CurrentTime& now) const {
    switch (mode) {
        case TimeMode::Scaled:
            return now.time >= _state.expire.time;
        case TimeMode::Unscaled:
            return now.unscaledTime >= _state.expire.unscaledTime;
        case TimeMode::Frames:
            return now.frame >= _state.expire.frame;
        default:
            return true;
    }
}

ActionToken TimelineInternal::Post(TimeMode mode, uint64_t delay, std::shared_ptr<TimelineEntry> entry) {
    entry->mode = mode;
    entry->_state.start = _time;
    entry->_state.delay = delay;
    // The delay is added to all three readings, and the entry's mode later picks the one that
    // counts. Posted at frame 10 with a delay of 2 frames, an entry expires at frame 12, the
    // second step from then.
    entry->_state.expire = _time + CurrentTime{delay, delay, delay};
    _entries.push_back(entry);
    return ActionToken(std::move(entry));
}

// Pending entries are dropped without running. A token still held by a caller keeps its entry
// alive, with both flags as they were.
void TimelineInternal::Restart() {
    _time = {};
    _entries.clear();
}

void TimelineInternal::Update(const CurrentTime& delta) {
    // The clock advances before the walk, so expiry is judged by this step's reading, and entries
    // posted by the actions start from it too.
    _time = _time + delta;
    // Entries appended by the actions lie past `n` and wait for the next step. Removal is a mark,
    // compacted once after the walk, so a step stays one pass over the list.
    const size_t n = _entries.size();
    bool removed = false;
    _stepping = true;
    for (size_t i = n; i-- > 0;) {
        if (i >= _entries.size()) continue;  // an action restarted the clock
        TimelineEntry* e = _entries[i].get();
        if (e->_removed) continue;
        // Tested before the expiry, so a cancelled entry leaves at the next step however far off
        // its time is. An action can also cancel an entry that is due in the same step but not yet
        // reached.
        if (e->cancelled) {
            e->_removed = removed = true;
            continue;
        }
        if (e->mode != TimeMode::None && !e->IsExpired(_time)) continue;
        // Held while it runs: the action may restart the clock and clear the list.
        std::shared_ptr<TimelineEntry> entry = _entries[i];
        // Marked before the call, so a step started from inside the action passes over this entry
        // instead of running it twice.
        entry->_removed = removed = true;
        try {
            entry->Invoke();
        } catch (...) {
            entry->invoked = true;  // it ran (and failed); it never runs again
            Engine::Log::ReportUnhandled(std::current_exception());
        }
    }
    _stepping = false;
    if (removed) std::erase_if(_entries, [](const auto& e) { return e->_removed; });
}

}  // namespace Internal

TimelineService::TimelineService() = default;

void TimelineService::Awake() {
    _timelineUpdate.Restart();
    _timelineLateUpdate.Restart();
    _timelineFixedUpdate.Restart();
}

// Each step is rounded to whole ticks on its own. A delta of 0.02 s is 1310.7 ticks and counts as
// 1311, so a delay of one second (65535 ticks) is reached at step 50, with 65550.
CurrentTime TimelineService::StepDelta() {
    return {1, CurrentTime::FromSeconds(Engine::Time::deltaTime()),
            CurrentTime::FromSeconds(Engine::Time::unscaledDeltaTime())};
}

void TimelineService::Update() { _timelineUpdate.Update(StepDelta()); }
void TimelineService::LateUpdate() { _timelineLateUpdate.Update(StepDelta()); }
void TimelineService::FixedUpdate() { _timelineFixedUpdate.Update(StepDelta()); }

Internal::TimelineInternal& TimelineService::ClockOf(TimeLineUpdateMode mode) {
    switch (mode) {
        case TimeLineUpdateMode::Default:
            return _timelineUpdate;
        case TimeLineUpdateMode::Fixed:
            return _timelineFixedUpdate;
        case TimeLineUpdateMode::Late:
            return _timelineLateUpdate;
    }
    throw ArgumentOutOfRangeException("mode", std::to_string(int(mode)));
}

ActionToken TimelineService::Post(TimeLineUpdateMode mode, std::function<void()> action) {
    return ClockOf(mode).Post(TimeMode::Frames, 0,
                              std::make_shared<Internal::TimelineEntryVoid>(std::move(action)));
}

ActionToken TimelineService::Post(int frames, std::function<void()> action) {
    return _timelineUpdate.Post(TimeMode::Frames, Frames(frames),
                                std::make_shared<Internal::TimelineEntryVoid>(std::move(action)));
}

ActionToken TimelineService::Post(float delay, std::function<void()> action, bool unscaled) {
    return _timelineUpdate.Post(Internal::TimelineInternal::GetTimeMode(unscaled),
                                CurrentTime::FromSeconds(delay),
                                std::make_shared<Internal::TimelineEntryVoid>(std::move(action)));
}

// The entry holds its own copy of the source until it runs. The action token is discarded, so the
// entry stays on the clock until it is due or the clock restarts, even if nobody awaits the
// promise any longer.
Promise<> TimelineServiceAsyncExtension::SkipFrames(TimelineService& service, int frames) {
    auto source = PromiseCompletionSource<>::Create();
    (void)service.Post<PromiseCompletionSource<>>(frames, &DelayedAction, source);
    return source.promise();
}

Promise<> TimelineServiceAsyncExtension::Delay(TimelineService& service, float time, bool unscaled) {
    auto source = PromiseCompletionSource<>::Create();
    (void)service.Post<PromiseCompletionSource<>>(time, &DelayedAction, source, unscaled);
    return source.promise();
}

void TimelineServiceAsyncExtension::DelayedAction(PromiseCompletionSource<> source) { source.SetResult(); }

namespace {
struct TimelineServiceRef {
    Engine::Ref<TimelineService> service;
};
// Returns a reference into the current app's own record, so that Service can store a newly made
// component there.
Engine::Ref<TimelineService>& ServiceRef() {
    return Engine::App::Current()
        .System<TimelineServiceRef>([] { return std::make_shared<TimelineServiceRef>(); })
        ->service;
}
}  // namespace

TimelineService& Timeline::Service() {
    auto& ref = ServiceRef();
    // Holds on first use, and again whenever the stored reference no longer leads to a live
    // service.
    if (!ref) {
        auto* object = Engine::GameObject::Create(objectName);
        Engine::DontDestroyOnLoad(object);
        ref = object->AddComponent<TimelineService>();
    }
    return *ref.get();
}

Promise<> Timeline::SkipFrames(int frames) {
    return TimelineServiceAsyncExtension::SkipFrames(Service(), frames);
}
Promise<> Timeline::Delay(float seconds, bool unscaled) {
    return TimelineServiceAsyncExtension::Delay(Service(), seconds, unscaled);
}
void Timeline::Post(TimeLineUpdateMode mode, std::function<void()> action) {
    (void)Service().Post(mode, std::move(action));
}

}  // namespace Tavo::Core::Asyncs
