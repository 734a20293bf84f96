#pragma once
// Bridges between tasks and promises. ToPromise completes the promise on the main thread: inside
// the call when the task has already ended, otherwise at the first run of posted work after it
// ended, whatever thread ended it. A failed task fails the promise with the task's exception; a
// cancelled one fails it with OperationCanceledException. A running task is not stopped when its
// promise is terminated. ToTask ends its task with the promise's outcome.

#include <exception>
#include <optional>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/tasks/Task.h"

namespace Tavo::Core::Asyncs {

// The empty result of an untyped bridged task.
struct VoidType {
    static const VoidType empty;
    bool operator==(const VoidType&) const = default;
};
inline const VoidType VoidType::empty{};

class TaskExtension {
public:
    static Promise<> ToPromise(Engine::Task<void> task);
    template <class T>
    static Promise<T> ToPromise(Engine::Task<T> task) {
        auto promise = Promise<T>::Create();
        TaskToPromise<T>(std::move(task), promise);
        return promise;
    }
    static Engine::Task<VoidType> ToTask(Promise<> promise);
    template <class T>
    static Engine::Task<T> ToTask(Promise<T> promise) {
        Engine::TaskCompletionSource<T> source;
        PromiseToTask<T>(std::move(promise), source);
        return source.GetTask();
    }

    // The bridging routines behind ToPromise and ToTask.
    static Engine::FireAndForget TaskToPromise(Engine::Task<void> task, Promise<> promise);
    template <class T>
    static Engine::FireAndForget TaskToPromise(Engine::Task<T> task, Promise<T> promise) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await task);
        } catch (...) {
            error = PromiseError(std::current_exception());
        }
        // Outside the try: what the resumed routines throw is not the task's failure.
        if (error)
            promise.SetException(error);
        else
            promise.SetResult(std::move(*value));
    }
    static Engine::FireAndForget PromiseToTask(Promise<> promise,
                                               Engine::TaskCompletionSource<VoidType> source);
    template <class T>
    static Engine::FireAndForget PromiseToTask(Promise<T> promise, Engine::TaskCompletionSource<T> source) {
        try {
            T value = co_await promise;
            source.TrySetResult(std::move(value));
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    }

private:
    // What the promise fails with for a failed task: cancellation becomes OperationCanceledException.
    static std::exception_ptr PromiseError(std::exception_ptr taskError) {
        try {
            std::rethrow_exception(taskError);
        } catch (const Engine::TaskCanceledException&) {
            return std::make_exception_ptr(OperationCanceledException());
        } catch (...) {
            return taskError;
        }
    }
};

class TaskCompletionSourceExtension {
public:
    // Sets the value when there is a source.
    template <class T>
    static void SafeCompleteAndNull(Engine::TaskCompletionSource<T>* source, T value) {
        if (source) source->TrySetResult(std::move(value));
    }
};

}  // namespace Tavo::Core::Asyncs
