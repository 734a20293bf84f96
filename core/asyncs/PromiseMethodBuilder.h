#pragma once
// PromiseMethodBuilder<T>: the coroutine promise_type of every routine returning Promise<T>.
//  - Eager start: the first segment runs inside the call; the caller gets the promise at the
//    first suspension or at the end.
//  - Each co_await of an incomplete awaiter prunes completed terminate listeners from the
//    routine's promise, adds the awaiter as a listener (so termination reaches what the routine
//    waits on) and registers the routine's continuation. An already completed awaiter is read
//    at once, registering nothing.
//  - The end stores the value or the failure; the final awaiter destroys the frame (so the
//    routine's locals are gone) and then completes the promise. Starting or resuming a routine
//    never throws.
//  - A routine whose own promise was terminated is never resumed again; if it is running when
//    that happens, it stops at its next suspension. Its frame is reclaimed at the next run of
//    posted work.
// A co_await operand must yield an awaiter that is also an ITerminatePromiseListener: a Promise,
// a std::shared_ptr to one, anything with GetAwaiter() returning one, or a type with an
// AwaitableTraits specialisation. Routines are free or member functions taking parameters by
// value; never coroutine lambdas with captures.

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/asyncs/Promise.h"
#include "engine/core/Log.h"

namespace Tavo::Core::Asyncs {

// Specialise for a type that can be awaited in a routine but has no GetAwaiter member:
//   static std::shared_ptr<SomeAwaiter> GetAwaiter(X& x);
template <class X>
struct AwaitableTraits;

namespace Detail {

template <class A>
concept TerminateAwaiter = std::derived_from<A, ITerminatePromiseListener> && requires(A& a) {
    { a.IsCompleted() } -> std::convertible_to<bool>;
    a.GetResult();
    a.OnCompleted(Continuation{});
};

template <class P>
struct IsSharedAwaiter : std::false_type {};
template <class A>
requires TerminateAwaiter<A>
struct IsSharedAwaiter<std::shared_ptr<A>> : std::true_type {
};

template <class X>
auto AwaiterOf(X&& x) {
    using D = std::remove_cvref_t<X>;
    if constexpr (IsSharedAwaiter<D>::value) {
        return D(std::forward<X>(x));
    } else if constexpr (!std::is_lvalue_reference_v<X> && requires { std::move(x).TakeAwaiter(); }) {
        // A temporary handle (`co_await Routine()`, `co_await source.promise()`) would live in
        // the frame until the wait ends: emptied here, it holds nothing while the routine waits.
        return std::move(x).TakeAwaiter();
    } else if constexpr (requires { x.GetAwaiter(); }) {
        static_assert(
            IsSharedAwaiter<std::remove_cvref_t<decltype(x.GetAwaiter())>>::value,
            "co_await in a Promise routine needs an awaiter that is also an ITerminatePromiseListener");
        return x.GetAwaiter();
    } else {
        return AwaitableTraits<D>::GetAwaiter(x);
    }
}

// Holds what a routine waits on. A promise state is held directly (an inside hold: a chain of
// waits nothing outside reaches can be told and reclaimed); the outside handle it came through
// is kept only until the wait is registered, so the state never looks abandoned in between.
template <class A>
class BuilderAwaiter {
public:
    explicit BuilderAwaiter(std::shared_ptr<A> awaiter) {
        if constexpr (std::derived_from<A, PromiseCore>) {
            _awaiter = std::static_pointer_cast<A>(awaiter->shared_from_this());
            _outside = std::move(awaiter);
        } else {
            _awaiter = std::move(awaiter);
        }
    }
    bool await_ready() const { return _awaiter->IsCompleted(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> frame) {
        _waiter = frame.promise().AwaitOnCompleted(_awaiter, frame);
        // Last: dropping the handle may retire this very frame (a chain nobody can end).
        auto drop = std::move(_outside);
    }
    decltype(auto) await_resume() {
        if (_waiter) _waiter->SetRoutine(PromiseCore::Routine::Running);
        _outside.reset();
        auto awaiter = std::move(_awaiter);
        return awaiter->GetResult();
    }

private:
    std::shared_ptr<A> _awaiter;
    std::shared_ptr<void> _outside;
    PromiseCore* _waiter = nullptr;
};

// What the typed and untyped builders share.
template <class T>
class BuilderBase {
public:
    BuilderBase() : _state(std::make_shared<PromiseAwaiter<T>>()) {
        _state->SetRoutine(PromiseCore::Routine::Running);
    }
    BuilderBase(const BuilderBase&) = delete;
    BuilderBase& operator=(const BuilderBase&) = delete;
    // A frame destroyed before its end (retired) leaves its state without a routine.
    ~BuilderBase() {
        if (_state) _state->SetRoutine(PromiseCore::Routine::None);
    }

    [[nodiscard]] static Promise<T> Create() { return Promise<T>::Create(); }
    Promise<T> get_return_object() { return Promise<T>(_state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { _exception = std::current_exception(); }

    template <class X>
    auto await_transform(X&& x) {
        auto awaiter = AwaiterOf(std::forward<X>(x));
        // Thrown here, the error fails this routine's promise like any other in its body.
        if (!awaiter) ThrowEmptyPromise("co_await");
        return BuilderAwaiter<typename decltype(awaiter)::element_type>(std::move(awaiter));
    }

    // Suspends the routine on an awaiter that has not completed. Returns the routine's state
    // when the wait is registered (null when the routine stops here).
    template <class A, class P>
    PromiseCore* AwaitOnCompleted(const std::shared_ptr<A>& awaiter, std::coroutine_handle<P> frame) {
        auto& self = *_state;
        if (self.IsTerminated()) {
            // Terminated while it ran (a restart from inside itself): it stops here for good.
            FrameGraveyard::Retire(frame);
            return nullptr;
        }
        self.RemoveCompleteListeners();
        self.AddTerminateListener(awaiter);
        if constexpr (std::derived_from<A, PromiseCore>)
            self.SetRoutine(PromiseCore::Routine::OnPromise, awaiter.get());
        else
            self.SetRoutine(PromiseCore::Routine::OnOther);
        awaiter->OnCompleted(Continuation::ForPromiseRoutine(frame, &self));
        return &self;
    }
    void SetStateMachine() {}

    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeFrame(p, size); }

    // The routine's promise state, held from inside its frame.
    std::shared_ptr<PromiseAwaiter<T>> _state;

protected:
    std::exception_ptr _exception;
};

// Completes a finished routine's promise outside its (already destroyed) frame. A handler that
// throws here has no caller to reach: it is reported as unhandled.
template <class F>
void CompleteReporting(F&& complete) noexcept {
    Engine::Log::Guarded(nullptr, complete);
}

}  // namespace Detail

template <class T>
class PromiseMethodBuilder : public Detail::BuilderBase<T> {
public:
    void return_value(T value) { _value = std::move(value); }

    // Calls SetResult on the routine's promise.
    void SetResult(T value) { this->_state->SetResult(std::move(value)); }
    void SetException(std::exception_ptr error) { this->_state->SetException(std::move(error)); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<PromiseMethodBuilder> frame) noexcept {
            auto& b = frame.promise();
            auto task = std::move(b._state);
            task->SetRoutine(Detail::PromiseCore::Routine::None);
            std::exception_ptr error = std::move(b._exception);
            T value = std::move(b._value);
            frame.destroy();
            Detail::CompleteReporting([&] {
                if (error)
                    task->SetException(std::move(error));
                else
                    task->SetResult(std::move(value));
            });
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

private:
    T _value{};
};

template <>
class PromiseMethodBuilder<void> : public Detail::BuilderBase<void> {
public:
    void return_void() {}

    void SetResult() { _state->SetResult(); }
    void SetException(std::exception_ptr error) { _state->SetException(std::move(error)); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<PromiseMethodBuilder> frame) noexcept {
            auto& b = frame.promise();
            auto task = std::move(b._state);
            task->SetRoutine(Detail::PromiseCore::Routine::None);
            std::exception_ptr error = std::move(b._exception);
            frame.destroy();
            Detail::CompleteReporting([&] {
                if (error)
                    task->SetException(std::move(error));
                else
                    task->SetResult();
            });
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};

}  // namespace Tavo::Core::Asyncs
