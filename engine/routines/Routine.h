#pragma once
// Iterator routines: generator coroutines started on a component and stepped once a frame.
// A routine yields what it waits for:
//   co_yield nullptr;                     next frame
//   co_yield WaitForSeconds{0.5f};        scaled seconds
//   co_yield WaitForSecondsRealtime{1};   unscaled seconds
//   co_yield WaitUntil{[&]{ return x; }}; a predicate checked once a frame
//   co_yield WaitWhile{...};
//   co_yield operation;                   a std::shared_ptr<AsyncOperation> until it is done
//   co_yield OtherRoutine(...);           a nested routine until it ends
//   co_yield WaitForEndOfFrame{};         the end of this frame, after rendering
// The first segment runs inside StartCoroutine. A routine ends when its component is destroyed
// or it is stopped; an exception ends it and is logged as unhandled.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routines/AsyncOperation.h"

namespace Engine {

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};

class Routine;

struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealSeconds, Until, While, Operation, Nested, EndOfFrame };
    Kind kind = Kind::NextFrame;
    float seconds = 0;
    float elapsed = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<Routine> nested;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) { return Set({}); }
        std::suspend_always yield_value(int) { return Set({}); }
        std::suspend_always yield_value(WaitForSeconds w) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::Seconds;
            r.seconds = w.seconds;
            return Set(std::move(r));
        }
        std::suspend_always yield_value(WaitForSecondsRealtime w) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::RealSeconds;
            r.seconds = w.seconds;
            return Set(std::move(r));
        }
        std::suspend_always yield_value(WaitUntil w) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::Until;
            r.predicate = std::move(w.predicate);
            return Set(std::move(r));
        }
        std::suspend_always yield_value(WaitWhile w) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::While;
            r.predicate = std::move(w.predicate);
            return Set(std::move(r));
        }
        std::suspend_always yield_value(WaitForEndOfFrame) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::EndOfFrame;
            return Set(std::move(r));
        }
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> op) {
            RoutineWait r;
            r.kind = RoutineWait::Kind::Operation;
            r.operation = std::move(op);
            return Set(std::move(r));
        }
        std::suspend_always yield_value(Routine nested);

    private:
        std::suspend_always Set(RoutineWait w) {
            wait = std::move(w);
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return bool(_h); }
    bool done() const { return !_h || _h.done(); }
    // Resumes to the next yield. Returns false once the routine has ended; rethrows its failure.
    bool MoveNext();
    // One frame step: checks the current wait and resumes when it is over. `scaledDt`/`unscaledDt`
    // are this frame's deltas. Returns false once the routine has ended.
    bool Step(float scaledDt, float unscaledDt, bool endOfFrame);
    bool WaitsForEndOfFrame() const;

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    std::coroutine_handle<promise_type> _h;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine nested) {
    RoutineWait r;
    r.kind = RoutineWait::Kind::Nested;
    r.nested = std::make_shared<Routine>(std::move(nested));
    return Set(std::move(r));
}

// A started routine, as StartCoroutine returns it; empty handles stop nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace Engine
