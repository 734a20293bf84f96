#pragma once
// How coroutines other than promise routines (Engine::Task, Engine::FireAndForget) wait on a
// promise or on a shared awaiter such as a tween's. Promise routines never get here: their
// builder's await_transform wraps every operand first.
//  - The coroutine resumes inside the completion, as a promise routine does; a value or failure
//    is read at resumption.
//  - These coroutines take no part in termination: a terminated promise resumes them normally
//    (a typed one with its type's default value).
//  - The registered continuation owns the suspended frame. If it is dropped without running (a
//    typed promise keeps only its last waiter), the frame is retired rather than leaked, and an
//    Engine::Task whose frame goes that way ends cancelled.
// The awaiter is built through a constructor on purpose. g++ 12 miscompiles `co_await X{...}`
// when X is an aggregate with a member that has a destructor: the temporary is destroyed at the
// suspension and one extra destructor runs at the end. With a shared_ptr member that releases a
// promise state one time too many, which frees it while its dispatch is still running.

#include <concepts>
#include <coroutine>
#include <memory>
#include <utility>

#include "core/asyncs/Continuation.h"

namespace Tavo::Core::Asyncs {

template <class A>
concept ContinuationAwaiter = requires(A& a) {
    { a.IsCompleted() } -> std::convertible_to<bool>;
    a.GetResult();
    a.OnCompleted(Continuation{});
};

template <ContinuationAwaiter A>
class CoroutineAwaiter {
public:
    explicit CoroutineAwaiter(std::shared_ptr<A> awaiter) : _awaiter(std::move(awaiter)) {}
    bool await_ready() const { return _awaiter->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> frame) {
        _awaiter->OnCompleted(Continuation::ForRoutine(frame, nullptr));
    }
    decltype(auto) await_resume() { return _awaiter->GetResult(); }

private:
    std::shared_ptr<A> _awaiter;
};

// `co_await awaiterPtr` in a task coroutine (found through the awaiter's namespace).
template <ContinuationAwaiter A>
CoroutineAwaiter<A> operator co_await(std::shared_ptr<A> awaiter) {
    return CoroutineAwaiter<A>(std::move(awaiter));
}

}  // namespace Tavo::Core::Asyncs
