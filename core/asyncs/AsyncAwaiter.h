#pragma once
// One-shot awaiters that a routine waits on directly. A producer completes one once; the waiting
// routine does not resume inside Complete but when the main thread next runs posted work. There
// is no failed or terminated state: GetResult always returns the stored value. Subclasses
// (state and tween awaiters) override OnTerminatePromise to stop what they wait for and
// Completed to detach from it. Create them with std::make_shared.

#include <memory>

#include "core/asyncs/Continuation.h"
#include "core/asyncs/IAsyncAwaiter.h"

namespace Tavo::Core::Asyncs {

struct VoidTaskResult {
    static const VoidTaskResult Empty;
    bool operator==(const VoidTaskResult&) const = default;
};

namespace Detail {
// Posts the awaiter's continuation step through the calling thread's context.
void PostContinuation(std::function<void()> step);
}  // namespace Detail

template <class T = void>
class AsyncAwaiter : public IAsyncAwaiter<T>,
                     public ITerminatePromiseListener,
                     public std::enable_shared_from_this<AsyncAwaiter<T>> {
public:
    AsyncAwaiter() = default;
    AsyncAwaiter(const AsyncAwaiter&) = delete;
    AsyncAwaiter& operator=(const AsyncAwaiter&) = delete;

    bool IsCompleted() const override { return _completed; }
    T GetResult() override { return _result; }
    // Replaces the continuation.
    void OnCompleted(Asyncs::Continuation continuation) override { _continuation = std::move(continuation); }
    void OnTerminatePromise() override {}
    void ReleaseTerminatedContinuations() override {
        if (_continuation.OwnerTerminated()) _continuation.Reset();
    }

    std::shared_ptr<AsyncAwaiter> GetAwaiter() { return this->shared_from_this(); }

    // Throws InvalidOperationException "AsyncAwaiter already completed." on a second call.
    void Complete(T result) {
        if (_completed) ThrowAlreadyCompleted();
        _result = std::move(result);
        _completed = true;
        if (_continuation) {
            auto self = this->shared_from_this();
            Detail::PostContinuation([self] { self->Continuation(); });
        }
    }
    // The posted step: runs whatever continuation is registered when it runs.
    void Continuation() {
        Asyncs::Continuation c = std::move(_continuation);
        if (c) c.Invoke();
    }
    bool HasContinuation() const { return bool(_continuation); }

protected:
    [[noreturn]] static void ThrowAlreadyCompleted();

    bool _completed = false;
    T _result{};
    Asyncs::Continuation _continuation;
};

template <>
class AsyncAwaiter<void> : public AsyncAwaiter<VoidTaskResult> {
public:
    void Complete() {
        AsyncAwaiter<VoidTaskResult>::Complete(VoidTaskResult::Empty);
        Completed();
    }
    std::shared_ptr<AsyncAwaiter> GetAwaiter() {
        return std::static_pointer_cast<AsyncAwaiter>(this->shared_from_this());
    }

protected:
    // Runs after the continuation was posted and before it runs.
    virtual void Completed() {}
};

}  // namespace Tavo::Core::Asyncs

#include "core/asyncs/Exceptions.h"

template <class T>
void Tavo::Core::Asyncs::AsyncAwaiter<T>::ThrowAlreadyCompleted() {
    throw InvalidOperationException("AsyncAwaiter already completed.");
}
