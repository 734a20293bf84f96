#pragma once
// The shared state of a promise, which is also its awaiter: completion and termination flags,
// the stored failure, the waiters' continuations, the terminate listeners and the tokens. Every
// Promise handle of one promise shares one PromiseAwaiter.
//
// Dispatch: a completion first checks that the thread can dispatch (if not it throws and changes
// nothing), then stores the flags and value, then sends (synchronously, on the main
// thread) the continuation run: the untyped promise raises `finish` and runs every continuation
// registered before, in registration order; the typed one runs only the last registered. The
// continuations are taken out of the state before they run, so what registers during a run waits
// for the next dispatch. Termination walks the terminate listeners depth first.
//
// Handles: every Promise and PromiseCompletionSource (and every awaiter pointer read from one)
// holds the state through one shared outside anchor; the routines' frames hold the states they
// are and wait on directly. When the last outside handle of a state in a chain of waits goes,
// and so nothing outside can complete, terminate, cancel or read any state of the chain any
// more (no handle, no token, every waiter a routine of the chain), its frames are retired: they
// are destroyed at the next run of posted work, without resuming.

#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/asyncs/Continuation.h"
#include "core/asyncs/IAsyncAwaiter.h"
#include "core/asyncs/PromiseCancellationToken.h"
#include "core/asyncs/PromiseSynchronizationContext.h"
#include "engine/core/Event.h"

namespace Tavo::Core::Asyncs {

template <class T>
class Promise;

namespace Detail {

class PromiseCore;

// Shared by the outside handles of one state; its end is the state's last outside handle going.
struct OutsideAnchor {
    explicit OutsideAnchor(std::shared_ptr<PromiseCore> s) : state(std::move(s)) {}
    OutsideAnchor(const OutsideAnchor&) = delete;
    OutsideAnchor& operator=(const OutsideAnchor&) = delete;
    ~OutsideAnchor();
    std::shared_ptr<PromiseCore> state;
};

// What the typed and untyped states share.
class PromiseCore : public ITerminatePromiseListener {
public:
    // Where the routine whose own promise this is stands (None: no routine frame, e.g. a source).
    enum class Routine : std::uint8_t { None, Running, OnPromise, OnOther };
    void SetRoutine(Routine r, PromiseCore* awaited = nullptr) {
        _routine = r;
        _awaited = awaited;
    }
    Routine routine() const { return _routine; }
    std::weak_ptr<OutsideAnchor>& anchor() { return _anchor; }
    bool HasOutsideHandle() const { return !_anchor.expired(); }
    // Retires the frames of the chain of waits through this state if nothing outside reaches it.
    void OnLastOutsideHandleGone();

    PromiseCore() = default;
    PromiseCore(const PromiseCore&) = delete;
    PromiseCore& operator=(const PromiseCore&) = delete;

    bool IsCompleted() const override { return _isCompleted; }
    bool IsTerminated() const { return _isTerminated; }
    const bool* terminatedFlag() const { return &_isTerminated; }
    bool HasException() const { return bool(_exception); }

    Engine::Event<>& terminate() { return _terminate; }
    // The terminate event of the completion source that owns this promise (raised first).
    Engine::Event<>& sourceTerminate() { return _sourceTerminate; }
    void OnTerminate() { _terminate.Raise(); }

    void AddTerminateListener(std::shared_ptr<ITerminatePromiseListener> listener);
    // Drops, from the last to the first, every listener that has completed.
    void RemoveCompleteListeners();
    size_t TerminateListenerCount() const { return _terminateListeners.size(); }
    const std::vector<std::shared_ptr<ITerminatePromiseListener>>& terminateListeners() const {
        return _terminateListeners;
    }

    // Marks terminated, raises `terminate`, then tells every listener, first to last.
    void TerminateInternal();
    // Termination from above: the same, without completing (the promise becomes cut off).
    void OnTerminatePromise() override { TerminateInternal(); }

    // Detaches from every token, one registration each, then forgets them.
    void Release();
    void AddToken(const PromiseCancellationToken& token, const std::shared_ptr<PromiseCore>& self);
    size_t TokenCount() const { return _tokens.size(); }

    // A token's cancel: terminates the promise (completing it).
    virtual void OnCancel() = 0;
    // The continuations waiting now, read or taken out.
    virtual void ListWaiters(std::vector<const Continuation*>& out) const = 0;
    virtual void TakeWaiters(std::vector<Continuation>& out) = 0;

protected:
    ~PromiseCore() override = default;

    // Marks the promise completed and sends the state's continuation run to the main thread.
    template <class State>
    void MarkCompleted(State* state) {
        _isCompleted = true;
        PromiseSynchronizationContext::Current().Send(
            [state] { state->InvokeContinuationInSynchronizationContext(); });
    }

    bool _isCompleted = false;
    bool _isTerminated = false;
    std::exception_ptr _exception;

private:
    Routine _routine = Routine::None;
    PromiseCore* _awaited = nullptr;
    std::weak_ptr<OutsideAnchor> _anchor;
    Engine::Event<> _sourceTerminate;
    Engine::Event<> _terminate;
    std::vector<std::shared_ptr<ITerminatePromiseListener>> _terminateListeners;
    struct TokenRegistration {
        PromiseCancellationToken token;
        Engine::EventConnection connection;
    };
    std::vector<TokenRegistration> _tokens;
};

// The outside handle of the state `p` points at: shares the state's anchor, made when none lives.
template <class A>
std::shared_ptr<A> Outside(std::shared_ptr<A> p) {
    if (!p) return p;
    auto anchor = p->anchor().lock();
    if (!anchor) {
        anchor = std::make_shared<OutsideAnchor>(p->shared_from_this());
        p->anchor() = anchor;
    }
    A* raw = p.get();
    return std::shared_ptr<A>(std::move(anchor), raw);
}

}  // namespace Detail

// Typed promise state: `_result` holds the value (the type's default until set); a dispatch runs
// only the continuation registered last.
template <class T>
class PromiseAwaiter final : public Detail::PromiseCore,
                             public IAsyncAwaiter<T>,
                             public std::enable_shared_from_this<PromiseAwaiter<T>> {
    static_assert(std::is_default_constructible_v<T>, "a typed promise needs a default value");

public:
    bool IsCompleted() const override { return _isCompleted; }

    T GetResult() override {
        if (_exception) std::rethrow_exception(_exception);
        return _result;
    }
    // Replaces the continuation: only the last waiter resumes. The replaced one is dropped (a
    // routine frame is retired).
    void OnCompleted(Continuation continuation) override { _continuation = std::move(continuation); }
    bool HasContinuation() const { return bool(_continuation); }

    void CompleteWithResult(T value) {
        _result = std::move(value);
        MarkCompleted(this);
    }
    void CompleteWithException(std::exception_ptr error) {
        _exception = std::move(error);
        MarkCompleted(this);
    }
    void InvokeContinuationInSynchronizationContext() {
        Continuation c = std::move(_continuation);
        if (c) c.Invoke();
    }

    // The operations of the promise handle.
    void SetResult(T value) {
        if (_isTerminated) return;
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = this->shared_from_this();
        Release();
        CompleteWithResult(std::move(value));
    }
    void SetException(std::exception_ptr error) {
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = this->shared_from_this();
        Release();
        CompleteWithException(std::move(error));
    }
    void Terminate() {
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = this->shared_from_this();
        Release();
        TerminateInternal();
        CompleteWithResult(T{});
    }
    void OnCancel() override { Terminate(); }
    void ReleaseTerminatedContinuations() override {
        if (_continuation.OwnerTerminated()) _continuation.Reset();
    }
    void ListWaiters(std::vector<const Continuation*>& out) const override {
        if (_continuation) out.push_back(&_continuation);
    }
    void TakeWaiters(std::vector<Continuation>& out) override {
        if (_continuation) out.push_back(std::move(_continuation));
    }

private:
    T _result{};
    Continuation _continuation;
};

// Untyped promise state: raises `finish` at every dispatch, then runs every continuation
// registered before it, in registration order.
template <>
class PromiseAwaiter<void> final : public Detail::PromiseCore,
                                   public IAsyncAwaiter<void>,
                                   public std::enable_shared_from_this<PromiseAwaiter<void>> {
public:
    bool IsCompleted() const override { return _isCompleted; }

    void GetResult() override {
        if (_exception) std::rethrow_exception(_exception);
    }
    void OnCompleted(Continuation continuation) override { _continuations.Append(std::move(continuation)); }
    size_t ContinuationCount() const { return _continuations.Size(); }

    Engine::Event<const Promise<void>&>& finish() { return _finish; }

    void CompleteWithResult() { MarkCompleted(this); }
    void CompleteWithException(std::exception_ptr error) {
        _exception = std::move(error);
        MarkCompleted(this);
    }
    // Defined with Promise<void>, which `finish` hands out.
    void InvokeContinuationInSynchronizationContext();
    // Runs the continuations now without a dispatch (nothing in the game calls it).
    void InvokeContinuation() {
        if (_continuations.Empty()) return;
        ContinuationChain batch = std::move(_continuations);
        _continuations = ContinuationChain{};
        batch.InvokeAll(_continuations);
    }

    void SetResult() {
        if (_isTerminated) return;
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = shared_from_this();
        Release();
        CompleteWithResult();
    }
    void SetException(std::exception_ptr error) {
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = shared_from_this();
        Release();
        CompleteWithException(std::move(error));
    }
    void Terminate() {
        PromiseSynchronizationContext::RequireContext("Send");
        auto keep = shared_from_this();
        Release();
        TerminateInternal();
        CompleteWithResult();
    }
    void OnCancel() override { Terminate(); }
    void ReleaseTerminatedContinuations() override { _continuations.RemoveTerminated(); }
    void ListWaiters(std::vector<const Continuation*>& out) const override {
        if (_continuations.First()) out.push_back(&_continuations.First());
        for (auto& c : _continuations.Rest())
            if (c) out.push_back(&c);
    }
    void TakeWaiters(std::vector<Continuation>& out) override { _continuations.TakeAll(out); }

private:
    Engine::Event<const Promise<void>&> _finish;
    ContinuationChain _continuations;
};

}  // namespace Tavo::Core::Asyncs
