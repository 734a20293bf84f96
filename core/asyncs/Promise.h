#pragma once
// Promise<T> and Promise<> (untyped): the outcome of every asynchronous operation of the game.
// A promise is pending until it is completed (with its value), failed (holding an exception) or
// terminated. Termination is cancellation: it completes the promise normally (a typed one with
// its type's default value) and travels down through everything the terminated routine waits
// on, which is marked terminated (cut off) so that its later completion resumes nobody.
//
// A Promise is a shared handle (copies share one state); default-constructed it is empty, Create
// makes a pending one. Routines returning a Promise are coroutines built by PromiseMethodBuilder.
// Main thread only: completing resumes the waiting routines synchronously, inside the call.
// Task-style coroutines may co_await a promise too (CoroutineAwaiter.h).

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "core/asyncs/CoroutineAwaiter.h"
#include "core/asyncs/PromiseAwaiter.h"
#include "core/asyncs/PromiseCancellationToken.h"

namespace Tavo::Core::Asyncs {

template <class T>
class PromiseMethodBuilder;
template <class T>
class PromiseCompletionSource;

namespace Detail {
[[noreturn]] void ThrowEmptyPromise(const char* operation);

// What the typed and untyped handles share.
template <class T, class Self>
class PromiseHandle {
public:
    using Awaiter = PromiseAwaiter<T>;

    PromiseHandle() = default;
    // An outside handle, whether `awaiter` came from one or from a state held inside a frame.
    explicit PromiseHandle(std::shared_ptr<Awaiter> awaiter) : _awaiter(Outside(std::move(awaiter))) {}

    [[nodiscard]] static Self Create() { return Self(std::make_shared<Awaiter>()); }

    // An empty handle has no state: GetAwaiter answers null, everything else throws
    // InvalidOperationException (awaiting it fails the waiting routine with that error).
    const std::shared_ptr<Awaiter>& GetAwaiter() const { return _awaiter; }
    // Empties this handle, handing over its state.
    std::shared_ptr<Awaiter> TakeAwaiter() && { return std::move(_awaiter); }
    bool IsCompleted() const { return S("IsCompleted").IsCompleted(); }
    bool IsTerminated() const { return S("IsTerminated").IsTerminated(); }

    void SetException(std::exception_ptr error) const { S("SetException").SetException(std::move(error)); }
    void Terminate() const { S("Terminate").Terminate(); }

    // Registers with a token and returns this promise; a null token is ignored. Registering with
    // the same token twice makes two registrations.
    Self WithToken(const PromiseCancellationToken& token) const {
        if (token) S("WithToken").AddToken(token, _awaiter->shared_from_this());
        return Self(_awaiter);
    }
    Engine::Event<>& terminate() const { return S("terminate").terminate(); }
    void AddTerminateListener(std::shared_ptr<ITerminatePromiseListener> listener) const {
        S("AddTerminateListener").AddTerminateListener(std::move(listener));
    }
    void RemoveCompleteListeners() const { S("RemoveCompleteListeners").RemoveCompleteListeners(); }
    void Release() const { S("Release").Release(); }
    void OnCancel() const { S("OnCancel").OnCancel(); }
    // Marks a promise that is started and deliberately not awaited.
    void Forget() const {}
    // Waiting from an Engine::Task or Engine::FireAndForget coroutine.
    CoroutineAwaiter<Awaiter> operator co_await() const {
        S("co_await");
        return CoroutineAwaiter<Awaiter>(_awaiter);
    }

    explicit operator bool() const { return bool(_awaiter); }
    bool operator==(const PromiseHandle& o) const { return _awaiter == o._awaiter; }

protected:
    Awaiter& S(const char* operation) const {
        if (!_awaiter) ThrowEmptyPromise(operation);
        return *_awaiter;
    }
    std::shared_ptr<Awaiter> _awaiter;
};
}  // namespace Detail

template <class T = void>
class [[nodiscard]] Promise : public Detail::PromiseHandle<T, Promise<T>> {
    using Base = Detail::PromiseHandle<T, Promise<T>>;

public:
    using promise_type = PromiseMethodBuilder<T>;
    using Base::Base;
    Promise() = default;

    // Completes with the value unless the promise is terminated.
    void SetResult(T value) const { this->S("SetResult").SetResult(std::move(value)); }
};

template <>
class [[nodiscard]] Promise<void> : public Detail::PromiseHandle<void, Promise<void>> {
    using Base = Detail::PromiseHandle<void, Promise<void>>;

public:
    using promise_type = PromiseMethodBuilder<void>;
    using Base::Base;
    Promise() = default;

    // Completes unless the promise is terminated.
    void SetResult() const { S("SetResult").SetResult(); }

    // Subscribes the callback to `terminate` and returns this promise.
    Promise WithTerminate(std::function<void()> callback) const {
        S("WithTerminate").terminate().Subscribe(std::move(callback));
        return *this;
    }
    // Raised at every completion dispatch, before the continuations run.
    Engine::Event<const Promise<void>&>& finish() const { return S("finish").finish(); }
    void ReportFinish() const { S("ReportFinish").finish().Raise(*this); }

    // A promise completed at the next run of posted work of the main thread.
    static Promise Yield();
    // Yield's posted step: completes the source's promise (an empty source is ignored).
    static void InvokeSetResultInSynchronizationContext(const PromiseCompletionSource<void>& source);
};

inline void PromiseAwaiter<void>::InvokeContinuationInSynchronizationContext() {
    if (!_finish.Empty()) _finish.Raise(Promise<void>(shared_from_this()));
    InvokeContinuation();
}

}  // namespace Tavo::Core::Asyncs

#include "core/asyncs/PromiseMethodBuilder.h"
