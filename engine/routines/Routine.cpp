/*
 * Drives a suspended coroutine through the wait it last yielded. Step tests that wait against the
 * current frame and hands over to MoveNext when it is over; MoveNext resumes the body, which
 * stores its next wait in the promise. A nested routine is held inside the outer one's wait and
 * stepped recursively through it.
 */
#include "engine/routines/Routine.h"

namespace Engine {

bool Routine::MoveNext() {
    if (!_h || _h.done()) return false;
    _h.resume();
    // The body's exception was parked in the promise. It is cleared before the rethrow, so one
    // failure is reported once; the coroutine is already done by then.
    if (auto e = _h.promise().error) {
        _h.promise().error = nullptr;
        std::rethrow_exception(e);
    }
    if (_h.done()) return false;
    // A nested routine starts at once, like the outer one did.
    auto& w = _h.promise().wait;
    if (w.kind == RoutineWait::Kind::Nested && w.nested) w.nested->MoveNext();
    return true;
}

bool Routine::WaitsForEndOfFrame() const {
    if (!_h || _h.done()) return false;
    auto& w = _h.promise().wait;
    if (w.kind == RoutineWait::Kind::EndOfFrame) return true;
    return w.kind == RoutineWait::Kind::Nested && w.nested && w.nested->WaitsForEndOfFrame();
}

bool Routine::Step(float scaledDt, float unscaledDt, bool endOfFrame) {
    if (!_h || _h.done()) return false;
    auto& w = _h.promise().wait;
    bool ready = false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            ready = !endOfFrame;
            break;
        case RoutineWait::Kind::EndOfFrame:
            ready = endOfFrame;
            break;
        case RoutineWait::Kind::Seconds:
            if (endOfFrame) return true;
            w.elapsed += scaledDt;
            // A new wait starts with elapsed 0, so overshoot is dropped: 0.5 s at 0.2 s a frame
            // resumes on the third step, at 0.6.
            ready = w.elapsed >= w.seconds;
            break;
        case RoutineWait::Kind::RealSeconds:
            if (endOfFrame) return true;
            w.elapsed += unscaledDt;
            ready = w.elapsed >= w.seconds;
            break;
        case RoutineWait::Kind::Until:
            if (endOfFrame) return true;
            ready = !w.predicate || w.predicate();
            break;
        case RoutineWait::Kind::While:
            if (endOfFrame) return true;
            ready = !w.predicate || !w.predicate();
            break;
        case RoutineWait::Kind::Operation:
            if (endOfFrame) return true;
            ready = !w.operation || w.operation->isDone();
            break;
        case RoutineWait::Kind::Nested:
            if (w.nested && !w.nested->done()) {
                if (endOfFrame && !w.nested->WaitsForEndOfFrame()) return true;
                bool running = w.nested->Step(scaledDt, unscaledDt, endOfFrame);
                if (running) return true;
            }
            // A nested routine that ends in the end-of-frame pass leaves the outer one waiting for
            // the next normal step; ending in a normal step resumes it at once.
            if (endOfFrame) return true;
            ready = true;
            break;
    }
    if (!ready) return true;
    return MoveNext();
}

}  // namespace Engine
