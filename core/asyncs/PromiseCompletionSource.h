#pragma once
// The producer side of a promise: code that learns of an outcome from a callback creates a
// source, hands out its promise and completes it later; `terminate` tells it when the consumer
// terminated the promise (by Terminate, a token, or from above), so it can stop its work. It
// is raised before the termination goes on to the promise's listeners. A source only completes:
// failing happens in routines, terminating through the promise or its tokens.
// A shared handle: default-constructed it is empty ("no source"), Create makes one.

#include <memory>
#include <utility>

#include "core/asyncs/Promise.h"

namespace Tavo::Core::Asyncs {

namespace Detail {
template <class T>
class SourceHandle {
public:
    SourceHandle() = default;
    SourceHandle(std::nullptr_t) {}

    Promise<T> promise() const { return Promise<T>(_state); }
    Engine::Event<>& terminate() const { return S("terminate").sourceTerminate(); }
    // Raises `terminate` (nothing in the game calls it; termination raises it by itself).
    void OnTerminate() const { S("OnTerminate").sourceTerminate().Raise(); }

    explicit operator bool() const { return bool(_state); }
    bool operator==(const SourceHandle& o) const { return _state == o._state; }

protected:
    // An empty source throws InvalidOperationException; its promise() is an empty promise.
    PromiseAwaiter<T>& S(const char* operation) const {
        if (!_state) ThrowEmptyPromise(operation);
        return *_state;
    }
    std::shared_ptr<PromiseAwaiter<T>> _state;
};
}  // namespace Detail

template <class T = void>
class PromiseCompletionSource : public Detail::SourceHandle<T> {
public:
    using Detail::SourceHandle<T>::SourceHandle;
    [[nodiscard]] static PromiseCompletionSource Create() {
        PromiseCompletionSource s;
        s._state = Detail::Outside(std::make_shared<PromiseAwaiter<T>>());
        return s;
    }
    // Completes the promise unless it is terminated.
    void SetResult(T value) const { this->S("SetResult").SetResult(std::move(value)); }

    // Empties the variable, then completes the source it held: a completion that stores a new
    // source in the same variable keeps it.
    static void SafeCompleteAndNull(PromiseCompletionSource& var, T value = T{}) {
        auto source = std::exchange(var, PromiseCompletionSource{});
        if (source) source.SetResult(std::move(value));
    }
};

template <>
class PromiseCompletionSource<void> : public Detail::SourceHandle<void> {
public:
    using Detail::SourceHandle<void>::SourceHandle;
    [[nodiscard]] static PromiseCompletionSource Create() {
        PromiseCompletionSource s;
        s._state = Detail::Outside(std::make_shared<PromiseAwaiter<void>>());
        return s;
    }
    void SetResult() const { S("SetResult").SetResult(); }

    static void SafeCompleteAndNull(PromiseCompletionSource& var) {
        auto source = std::exchange(var, PromiseCompletionSource{});
        if (source) source.SetResult();
    }
};

}  // namespace Tavo::Core::Asyncs
