/*
 * Moves a playback clock for each track, raises notifications as it goes and poses a skeleton from
 * the result. Update hands each track to UpdateTrack, which splits the step where a queued entry
 * takes over; Advance raises the events and completions of each piece and Begin makes the switch.
 * Apply then reads the clocks, so it belongs after Update. Handlers run in the middle of this and
 * may change the tracks, so an entry is held by shared_ptr while in use and _active tells whether
 * it is still playing.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {
// A pathological entry (a tiny looping animation and a huge step) stops raising after this many
// loops in one update instead of stalling the frame.
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

void TrackEntry::set_trackTime(float t) {
    if (!std::isfinite(t)) return;
    // Set first, because AnimationTime below reads it.
    _trackTime = t;
    // Jumping skips the events in between; the ones after the new time still fire.
    _lastTime = t <= 0 ? -1 : AnimationTime();
    float d = _animation ? _animation->duration : 0;
    // A jump to or past the end counts as already completed, so Advance raises no complete for it;
    // a jump back lets complete be raised again.
    _completed = !loop && t >= d;
}

// With a duration of 2 and a track time of 5, a looping entry gives 1 and a non-looping one stays
// at 2.
float TrackEntry::AnimationTime() const {
    float d = _animation ? _animation->duration : 0;
    if (d <= 0) return 0;
    if (loop) return std::fmod(std::max(_trackTime, 0.0f), d);
    return std::clamp(_trackTime, 0.0f, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

const Animation* AnimationState::Find(const std::string& name) const {
    const Animation* a = _data ? _data->FindAnimation(name) : nullptr;
    if (!a)
        Log::Warning("[Skeleton] " + (logName.empty() ? std::string("skeleton") : logName) +
                     ": no animation named '" + name + "'; nothing played");
    return a;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Negative indices share track 0. A missing track is created together with those below it, so
    // tracks may be used in any order.
    if (track < 0) track = 0;
    while (_tracks.size() <= size_t(track)) _tracks.push_back(std::make_unique<Track>());
    return *_tracks[size_t(track)];
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, const Animation& animation, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->_animation = &animation;
    e->_track = std::max(track, 0);
    e->loop = loop;
    return e;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const Animation* a = Find(name);
    return a ? SetAnimation(track, *a, loop) : nullptr;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* a = Find(name);
    return a ? AddAnimation(track, *a, loop, delay) : nullptr;
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    Track& t = TrackAt(track);
    // Cleared before Begin, so entries queued by a start handler are kept.
    t.queue.clear();
    auto e = Make(track, animation, loop);
    TrackEntry* raw = e.get();
    Begin(t, std::move(e));
    return raw;
}

// A positive delay counts from the previous entry's start and is returned as it is. Otherwise the
// end of the current loop is the base: with a duration of 2, looping, at time 3, the end is 4, and
// a delay of -0.5 gives 3.5. That result is never earlier than previousTime.
float AnimationState::StartAfter(const TrackEntry& previous, float previousTime, float delay) {
    if (delay > 0) return delay;
    float d = previous.animation().duration;
    float end;
    if (d <= 0)
        end = previousTime;
    else if (previous.loop)
        end = d * (std::floor(std::max(previousTime, 0.0f) / d) + 1);
    else
        end = std::max(d, previousTime);
    return std::max(end + delay, previousTime);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop, float delay) {
    if (!std::isfinite(delay)) delay = 0;
    Track& t = TrackAt(track);
    auto e = Make(track, animation, loop);
    e->delay = delay;
    TrackEntry* raw = e.get();
    // With nothing playing there is no entry to time against, so this one starts at once and the
    // delay has no effect.
    if (!t.current) {
        Begin(t, std::move(e));
        return raw;
    }
    // After the last queued entry (from its own start), or after the one playing now.
    if (t.queue.empty())
        e->_startAt = StartAfter(*t.current, t.current->_trackTime, delay);
    else
        e->_startAt = StartAfter(*t.queue.back(), 0, delay);
    // _startAt is worked out once, so later changes to this entry's delay or to the previous
    // entry's loop do not move it.
    t.queue.push_back(std::move(e));
    return raw;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= _tracks.size()) return;
    Track& t = *_tracks[size_t(track)];
    t.queue.clear();
    t.reset = nullptr;  // the pose stays as it is
    // Moved out before end is raised: handlers find the track empty, while old keeps the entry
    // alive for them.
    if (auto old = std::move(t.current)) {
        old->_active = false;
        end.Raise(*old);
    }
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < _tracks.size(); ++i) ClearTrack(int(i));
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || size_t(track) >= _tracks.size()) return nullptr;
    return _tracks[size_t(track)]->current.get();
}

void AnimationState::Begin(Track& t, std::shared_ptr<TrackEntry> entry) {
    if (auto old = std::move(t.current)) {
        old->_active = false;
        t.reset = &old->animation();
        end.Raise(*old);
    }
    t.current = std::move(entry);
    t.current->_active = true;
    // A start handler may replace the entry; this second reference keeps it alive until Raise
    // returns.
    auto hold = t.current;
    start.Raise(*hold);
}

bool AnimationState::Advance(TrackEntry& e, float from, float to) {
    const Animation& anim = e.animation();
    float d = anim.duration;
    auto raiseEvents = [&](float upTo) {
        float after = e._lastTime;
        // Stored before raising, so a set_trackTime call from a handler is not overwritten here.
        e._lastTime = upTo;
        for (const auto& ev : anim.events) {
            if (ev.time <= after || ev.time > upTo) continue;
            event.Raise(e, ev);
            if (!e._active) return false;
        }
        return true;
    };
    // An animation without length also goes this way when looping, since the loop code divides by
    // d.
    if (!e.loop || d <= 0) {
        if (!raiseEvents(std::clamp(to, 0.0f, std::max(d, 0.0f)))) return false;
        if (!e._completed && to >= d) {
            e._completed = true;
            complete.Raise(e);
        }
        return e._active;
    }
    float t = std::max(from, 0.0f);
    // Splits the step at loop ends. With d = 1, from 0.8 to 2.3, it raises events up to 1 and
    // complete, the whole second loop and complete, then events up to 0.3.
    for (int guard = 0; guard < kMaxLoopsPerUpdate; ++guard) {
        float index = std::floor(t / d);
        float loopEnd = (index + 1) * d;
        float segEnd = std::min(to, loopEnd);
        if (!raiseEvents(segEnd - index * d)) return false;
        if (to < loopEnd) break;
        complete.Raise(e);
        if (!e._active) return false;
        e._lastTime = -1;  // the next loop raises its events from the start again
        t = loopEnd;
        // A step ending exactly on a loop end completes that loop now; events keyed at 0 wait for
        // the next update.
        if (t >= to) break;
    }
    return true;
}

void AnimationState::UpdateTrack(Track& t, float dt) {
    for (int guard = 0; guard < kMaxLoopsPerUpdate && t.current; ++guard) {
        auto e = t.current;
        float step = dt * e->timeScale;
        if (!std::isfinite(step) || step < 0) step = 0;
        float from = e->_trackTime, to = from + step;
        if (t.queue.empty() || to < t.queue.front()->_startAt) {
            // Set before Advance, so handlers read the new track time.
            e->_trackTime = to;
            Advance(*e, from, to);
            return;
        }
        auto next = t.queue.front();
        // A start time already passed, as when an entry is queued late with a short delay, means
        // switching now, not moving the clock back.
        float switchAt = std::max(from, next->_startAt);
        e->_trackTime = switchAt;
        if (!Advance(*e, from, switchAt)) return;  // a handler replaced or cleared the entry
        if (t.current != e || t.queue.empty() || t.queue.front() != next) continue;
        t.queue.erase(t.queue.begin());
        Begin(t, next);
        // The rest of the step plays on the new entry.
        float used = e->timeScale > 0 ? (switchAt - from) / e->timeScale : dt;
        // Used time is converted back through the entry's timeScale: at scale 2, with dt 0.1, from
        // 0.9 and a switch at 1.0, 0.05 is used and 0.05 remains.
        dt = std::max(dt - used, 0.0f);
    }
}

void AnimationState::Update(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt *= timeScale;
    // Goes by index because a handler may add tracks, which would invalidate iterators; tracks
    // added this way are updated in the same pass.
    for (size_t i = 0; i < _tracks.size(); ++i) {
        Track& t = *_tracks[i];
        if (!t.current && !t.queue.empty()) {
            auto first = t.queue.front();
            t.queue.erase(t.queue.begin());
            Begin(t, first);
        }
        UpdateTrack(t, dt);
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    for (auto& tp : _tracks) {
        Track& t = *tp;
        if (t.reset) {
            t.reset->ResetKeyed(skeleton);
            t.reset = nullptr;
        }
        if (t.current) t.current->animation().Apply(skeleton, t.current->AnimationTime());
    }
}

}  // namespace Engine
