#pragma once
// Tasks: a shared state that runs to completion, faults with an exception or is cancelled, safe
// across threads.
// `co_await task` inside a Task coroutine captures the current synchronization context: a finished
// task goes on at once, otherwise the continuation is posted to that context when the task ends.
// Task coroutines start eagerly. Task::Run sends work to a small worker pool.

#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/EmptyHandleError.h"
#include "engine/tasks/SynchronizationContext.h"

namespace Engine {

class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("A task was canceled.") {}
};

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

namespace Detail {

template <class T>
struct TaskValue {
    std::optional<T> value;
};
template <>
struct TaskValue<void> {};

template <class T>
class TaskState : public TaskValue<T> {
public:
    bool IsCompleted() const {
        std::lock_guard lock(mutex);
        return status != TaskStatus::Running;
    }
    TaskStatus Status() const {
        std::lock_guard lock(mutex);
        return status;
    }
    // Returns false when the task had already ended.
    template <class... V>
    bool Finish(TaskStatus s, std::exception_ptr e, V&&... v) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex);
            if (status != TaskStatus::Running) return false;
            if constexpr (!std::is_void_v<T>) {
                if constexpr (sizeof...(V) > 0) this->value.emplace(std::forward<V>(v)...);
            }
            status = s;
            error = e;
            run.swap(continuations);
            cv.notify_all();
        }
        for (auto& c : run) c();
        return true;
    }
    // Runs `c` when the task ends (at once, on this thread, if it already has).
    void OnEnded(std::function<void()> c) {
        {
            std::lock_guard lock(mutex);
            if (status == TaskStatus::Running) {
                continuations.push_back(std::move(c));
                return;
            }
        }
        c();
    }
    void Wait() const {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return status != TaskStatus::Running; });
    }
    void ThrowIfFailed() const {
        std::lock_guard lock(mutex);
        if (status == TaskStatus::Faulted) std::rethrow_exception(error);
        if (status == TaskStatus::Canceled) throw TaskCanceledException();
    }
    std::exception_ptr Error() const {
        std::lock_guard lock(mutex);
        return error;
    }

    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    TaskStatus status = TaskStatus::Running;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
};

void PostToWorkerPool(std::function<void()> work);

}  // namespace Detail

template <class T = void>
class Task;

namespace Detail {
template <class T>
struct TaskPromiseBase;
}

// Awaiting a task from a coroutine: resumes on the captured context.
template <class T>
struct TaskAwaiter {
    std::shared_ptr<Detail::TaskState<T>> state;
    bool await_ready() const { return state->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> h) {
        auto context = SynchronizationContext::Current();
        state->OnEnded([h, context]() {
            if (context)
                context->Post([h]() { h.resume(); });
            else
                h.resume();
        });
    }
    decltype(auto) await_resume() {
        state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
};

template <class T>
class [[nodiscard]] Task {
public:
    using State = Detail::TaskState<T>;
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : _state(std::move(s)) {}

    bool valid() const { return _state != nullptr; }
    // An empty task (default-constructed) throws EmptyHandleError from everything but valid().
    bool IsCompleted() const { return S().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return S().Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return S().Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return S().Status() == TaskStatus::Canceled; }
    TaskStatus Status() const { return S().Status(); }
    std::exception_ptr Exception() const { return S().Error(); }
    // Blocks until the task ends; rethrows its failure.
    decltype(auto) Result() const {
        S().Wait();
        _state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }
    void Wait() const { S().Wait(); }
    void OnEnded(std::function<void()> c) const { S().OnEnded(std::move(c)); }
    const std::shared_ptr<State>& state() const { return _state; }

    TaskAwaiter<T> operator co_await() const {
        S();
        return {_state};
    }

    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        s->Finish(TaskStatus::Faulted, e);
        return Task(s);
    }
    static Task FromCanceled() {
        auto s = std::make_shared<State>();
        s->Finish(TaskStatus::Canceled, nullptr);
        return Task(s);
    }

private:
    State& S() const {
        if (!_state) throw EmptyHandleError("Task: the task is empty (no operation behind it)");
        return *_state;
    }
    std::shared_ptr<State> _state;
};

template <class T>
Task<T> TaskFromResult(T value) {
    auto s = std::make_shared<Detail::TaskState<T>>();
    s->Finish(TaskStatus::RanToCompletion, nullptr, std::move(value));
    return Task<T>(s);
}
inline Task<void> CompletedTask() {
    auto s = std::make_shared<Detail::TaskState<void>>();
    s->Finish(TaskStatus::RanToCompletion, nullptr);
    return Task<void>(s);
}

namespace Detail {
template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    // A frame destroyed before it ended (whoever held it suspended dropped it) cancels its task,
    // so nobody waits on it for ever. After the end this does nothing.
    ~TaskPromiseBase() { state->Finish(TaskStatus::Canceled, nullptr); }
    Task<T> get_return_object() { return Task<T>(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        try {
            throw;
        } catch (const TaskCanceledException&) {
            state->Finish(TaskStatus::Canceled, nullptr);
        } catch (...) {
            state->Finish(TaskStatus::Faulted, std::current_exception());
        }
    }
};
}  // namespace Detail

template <class T>
struct Task<T>::promise_type : Detail::TaskPromiseBase<T> {
    template <class V>
    void return_value(V&& v) {
        this->state->Finish(TaskStatus::RanToCompletion, nullptr, std::forward<V>(v));
    }
};
template <>
struct Task<void>::promise_type : Detail::TaskPromiseBase<void> {
    void return_void() { this->state->Finish(TaskStatus::RanToCompletion, nullptr); }
};

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<Detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }

    template <class... V>
    bool TrySetResult(V&&... v) {
        return _state->Finish(TaskStatus::RanToCompletion, nullptr, std::forward<V>(v)...);
    }
    bool TrySetException(std::exception_ptr e) { return _state->Finish(TaskStatus::Faulted, e); }
    bool TrySetCanceled() { return _state->Finish(TaskStatus::Canceled, nullptr); }
    template <class... V>
    void SetResult(V&&... v) {
        if (!TrySetResult(std::forward<V>(v)...))
            throw std::logic_error("TaskCompletionSource.SetResult: task already ended");
    }
    void SetException(std::exception_ptr e) {
        if (!TrySetException(e))
            throw std::logic_error("TaskCompletionSource.SetException: task already ended");
    }
    void SetCanceled() {
        if (!TrySetCanceled()) throw std::logic_error("TaskCompletionSource.SetCanceled: task already ended");
    }

private:
    std::shared_ptr<Detail::TaskState<T>> _state;
};

// Runs `fn` on the worker pool; the task ends with its result or exception.
template <class F>
auto TaskRun(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto s = std::make_shared<Detail::TaskState<R>>();
    Detail::PostToWorkerPool([s, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                s->Finish(TaskStatus::RanToCompletion, nullptr);
            } else {
                s->Finish(TaskStatus::RanToCompletion, nullptr, fn());
            }
        } catch (const TaskCanceledException&) {
            s->Finish(TaskStatus::Canceled, nullptr);
        } catch (...) {
            s->Finish(TaskStatus::Faulted, std::current_exception());
        }
    });
    return Task<R>(s);
}

// `co_await TaskYield()` continues through a post to the current context.
struct TaskYield {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        if (auto c = SynchronizationContext::Current())
            c->Post([h]() { h.resume(); });
        else
            h.resume();
    }
    void await_resume() const {}
};

// A coroutine nobody awaits. An exception that escapes it is posted to the context that was current
// when it started, where it is reported as unhandled.
struct FireAndForget {
    struct promise_type {
        std::shared_ptr<SynchronizationContext> context = SynchronizationContext::Current();
        FireAndForget get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
};

// Ends the worker pool's threads (at exit, or in tests). Work queued afterwards runs on a new pool.
void ShutdownWorkerPool();
// Work posted to the pool and not yet finished (tests let it end before their app goes).
int WorkerPoolPending();

}  // namespace Engine
