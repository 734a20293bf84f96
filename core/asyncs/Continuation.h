#pragma once
// What runs when an awaited thing completes: either the suspended frame of a routine, which the
// continuation owns, or a plain callback. A routine continuation knows its routine's own promise
// (through its terminated flag): once that promise is terminated the frame is never resumed
// again, it is retired instead. Retired frames are destroyed at the next run of posted work of
// the main context, outside any dispatch, so no frame is destroyed while someone up the stack can
// still be inside it. Main thread only.

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Tavo::Core::Asyncs {

namespace Detail {
class PromiseCore;
}

class Continuation {
public:
    Continuation() = default;
    Continuation(std::function<void()> callback) : _callback(std::move(callback)) {}
    // Takes ownership of a suspended routine frame; `ownerTerminated` is its promise's flag.
    static Continuation ForRoutine(std::coroutine_handle<> frame, const bool* ownerTerminated) {
        Continuation c;
        c._frame = frame;
        c._ownerTerminated = ownerTerminated;
        return c;
    }
    // The same for a promise routine's frame; `owner` is the routine's own promise state.
    static Continuation ForPromiseRoutine(std::coroutine_handle<> frame, Detail::PromiseCore* owner);

    Continuation(Continuation&& o) noexcept
        : _frame(std::exchange(o._frame, {})),
          _ownerTerminated(std::exchange(o._ownerTerminated, nullptr)),
          _owner(std::exchange(o._owner, nullptr)),
          _callback(std::move(o._callback)) {
        o._callback = nullptr;
    }
    Continuation& operator=(Continuation&& o) noexcept {
        if (this != &o) {
            Reset();
            _frame = std::exchange(o._frame, {});
            _ownerTerminated = std::exchange(o._ownerTerminated, nullptr);
            _owner = std::exchange(o._owner, nullptr);
            _callback = std::move(o._callback);
            o._callback = nullptr;
        }
        return *this;
    }
    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;
    ~Continuation() { Reset(); }

    explicit operator bool() const { return _frame || _callback; }
    bool IsRoutine() const { return bool(_frame); }
    // True for a routine whose own promise was terminated: it must never resume.
    bool OwnerTerminated() const { return _frame && _ownerTerminated && *_ownerTerminated; }
    // The promise state of the routine whose frame this holds (null for other coroutines).
    Detail::PromiseCore* owner() const { return _frame ? _owner : nullptr; }

    // Runs once and leaves this empty. A terminated routine's frame is retired, not resumed.
    void Invoke();
    // Drops what this holds; a frame is retired.
    void Reset();

private:
    std::coroutine_handle<> _frame;
    const bool* _ownerTerminated = nullptr;
    Detail::PromiseCore* _owner = nullptr;
    std::function<void()> _callback;
};

// An ordered list of continuations that keeps the first inline (one waiter is the usual case).
class ContinuationChain {
public:
    bool Empty() const { return !_first && _rest.empty(); }
    size_t Size() const { return (_first ? 1 : 0) + _rest.size(); }
    void Append(Continuation c);
    // Retires the continuations of routines whose promise was terminated.
    void RemoveTerminated();
    // Runs every entry in order. If one throws, the entries not yet run go back into `requeue`,
    // ahead of what was registered there meanwhile, and the exception propagates.
    void InvokeAll(ContinuationChain& requeue);
    const Continuation& First() const { return _first; }
    const std::vector<Continuation>& Rest() const { return _rest; }
    // Moves every entry, in order, to the end of `out`.
    void TakeAll(std::vector<Continuation>& out);

private:
    Continuation _first;
    std::vector<Continuation> _rest;
};

namespace Detail {

// Frames that must not run again, waiting for destruction.
class FrameGraveyard {
public:
    static void Retire(std::coroutine_handle<> frame);
    // Destroys every retired frame (also those retired while it runs). Returns how many.
    static size_t Drain();
    static size_t Count();
};

// Routine frames alive now and the size of the last one allocated (tests and benchmarks).
size_t LiveFrameCount();
size_t LastFrameSize();
void* AllocateFrame(size_t size);
void FreeFrame(void* p, size_t size) noexcept;

}  // namespace Detail

// Counts of routine frames, for tests and benchmarks: frames alive, frames retired and waiting
// for the next run of posted work, and the size of the last frame allocated.
struct RoutineFrames {
    static size_t Live() { return Detail::LiveFrameCount(); }
    static size_t Retired() { return Detail::FrameGraveyard::Count(); }
    static size_t LastSize() { return Detail::LastFrameSize(); }
};

}  // namespace Tavo::Core::Asyncs
