/*
 * Keeps a list of timed items and plays it by converting its own eased time into a local time for
 * each nested tween. Adding an item extends the length held by the base class, which then drives
 * rendering, loop starts and killing through the overrides here. All adding must happen before
 * startup, since the list is frozen from then on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

Sequence::Sequence() : Tween(0) { SetDefaultEase(Ease::Linear); }

// Intervals and callbacks pass null, which leaves only the started check.
bool Sequence::CanAdd(const TweenPtr* tween) const {
    if (started()) {
        Log::Error("[Tween] a sequence cannot take items once it has started");
        return false;
    }
    if (tween) {
        if (!*tween) {
            Log::Error("[Tween] Sequence: a null tween cannot be added");
            return false;
        }
        if ((*tween)->IsNested() || tween->get() == this) {
            Log::Error("[Tween] Sequence: the tween already belongs to a sequence");
            return false;
        }
    }
    return true;
}

void Sequence::Place(float start, const TweenPtr& tween) {
    // The negated comparison also catches NaN.
    if (!(start >= 0) || !std::isfinite(start)) start = 0;
    tween->_owner = this;
    _items.push_back({start, tween, nullptr, false});
    _lastStart = start;
    // The tween's length is read once, here, so its delay and loops must be set before it is
    // added. After appending 2 s and then 1 s, _lastStart is 2 and _end is 3, so a Join starts at
    // 2.
    _end = std::max(_end, start + tween->FullDuration());
    SetDuration(_end);
}

Sequence::Ptr Sequence::Append(const TweenPtr& tween) {
    if (CanAdd(&tween)) Place(_end, tween);
    return Self();
}
Sequence::Ptr Sequence::Join(const TweenPtr& tween) {
    if (CanAdd(&tween)) Place(_lastStart, tween);
    return Self();
}
Sequence::Ptr Sequence::Insert(float time, const TweenPtr& tween) {
    if (CanAdd(&tween)) Place(time, tween);
    return Self();
}
Sequence::Ptr Sequence::AppendInterval(float seconds) {
    if (CanAdd(nullptr) && std::isfinite(seconds) && seconds > 0) {
        _end += seconds;
        SetDuration(_end);
    }
    return Self();
}
Sequence::Ptr Sequence::PrependInterval(float seconds) {
    if (CanAdd(nullptr) && std::isfinite(seconds) && seconds > 0) {
        for (auto& it : _items) it.start += seconds;
        _end += seconds;
        // Moves with the items, so a later Join still lines up with the last placed tween.
        _lastStart += seconds;
        SetDuration(_end);
    }
    return Self();
}
Sequence::Ptr Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(_end, std::move(fn));
}
Sequence::Ptr Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (!CanAdd(nullptr)) return Self();
    if (!(time >= 0) || !std::isfinite(time)) time = 0;
    // _lastStart is left alone: a Join after a callback still aligns with the last tween.
    _items.push_back({time, nullptr, std::move(fn), false});
    _end = std::max(_end, time);
    SetDuration(_end);
    return Self();
}

void Sequence::Render(float time) {
    // Scales the eased fraction back to seconds on the item timeline.
    const float eased = Duration() > 0 ? EasedProgress(time) * Duration() : time;
    const bool forward = eased >= _time;
    _time = eased;
    auto self = shared_from_this();  // callbacks may drop outside handles
    // Items not reached yet go back to their start first (a yoyo or a restart rewinds them),
    // latest first, so that earlier items win on shared properties; then reached ones in order.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& it = _items[i];
        if (it.tween && eased < it.start && it.tween->started()) it.tween->GotoNested(0);
    }
    // A callback may kill the sequence, which ends the walk. The item references stay valid
    // because a started sequence refuses new items.
    for (size_t i = 0; i < _items.size() && IsActive(); ++i) {
        Item& it = _items[i];
        if (eased < it.start) continue;
        if (it.tween) {
            // Tweens already past their end are placed again too; GotoNested holds them at their
            // final state.
            it.tween->GotoNested(eased - it.start);
        } else if (forward && !it.fired) {
            it.fired = true;
            Log::Guarded(target(), it.callback);
        }
    }
}

void Sequence::OnLoopStart() {
    // Below every valid time, so the loop's first render counts as forward and a callback at 0 can
    // fire.
    _time = -1;
    for (auto& it : _items) {
        it.fired = false;
        // Lets the nested completion callbacks run again in the new loop.
        if (it.tween) it.tween->ResetNested();
    }
}

void Sequence::OnKilled() {
    for (auto& it : _items)
        if (it.tween) {
            // Detached first, so its kill callbacks see a tween that is no longer nested.
            it.tween->_owner = nullptr;
            it.tween->Kill(false);
        }
}

}  // namespace Engine
