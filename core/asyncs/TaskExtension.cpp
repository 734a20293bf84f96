/*
 * Connects tasks and promises in both directions: ToPromise and ToTask create the receiving end,
 * start a coroutine that awaits the other side, and return the receiving end. The coroutines take
 * their arguments by value, so these outlive the call that started them.
 */
#include "core/asyncs/TaskExtension.h"

namespace Tavo::Core::Asyncs {

Promise<> TaskExtension::ToPromise(Engine::Task<void> task) {
    auto promise = Promise<>::Create();
    TaskToPromise(std::move(task), promise);
    return promise;
}

Engine::Task<VoidType> TaskExtension::ToTask(Promise<> promise) {
    // The coroutine gets a copy of the source, which must share its state with this one for the
    // returned task to end.
    Engine::TaskCompletionSource<VoidType> source;
    PromiseToTask(std::move(promise), source);
    return source.GetTask();
}

Engine::FireAndForget TaskExtension::TaskToPromise(Engine::Task<void> task, Promise<> promise) {
    std::exception_ptr error;
    try {
        co_await task;
    } catch (...) {
        error = PromiseError(std::current_exception());
    }
    // Outside the try: what the resumed routines throw is not the task's failure.
    if (error)
        promise.SetException(error);
    else
        promise.SetResult();
}

Engine::FireAndForget TaskExtension::PromiseToTask(Promise<> promise,
                                                   Engine::TaskCompletionSource<VoidType> source) {
    try {
        co_await promise;
        source.TrySetResult(VoidType::empty);
    } catch (...) {
        source.TrySetException(std::current_exception());
    }
}

}  // namespace Tavo::Core::Asyncs
