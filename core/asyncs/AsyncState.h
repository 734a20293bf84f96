#pragma once
// Frame-polled units of asynchronous work: started once, updated once per planner pass until
// `isComplete`, terminable. States are passive: only a chain (Planner) drives them. A routine can
// await a state (`co_await state` with a std::shared_ptr to it); terminating the routine removes
// the awaiter from the state and terminates the state. Awaiting a state that is already complete
// goes on at once. States are shared: create them with the factories or std::make_shared.

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "core/asyncs/AsyncAwaiter.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routines/AsyncOperation.h"
#include "engine/routines/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"

namespace Tavo::Core::Asyncs {

class AsyncStateAwaiter;

struct AsyncStateInfo {
    bool IsComplete = false;
    bool IsTerminated = false;
};

class AsyncState : public std::enable_shared_from_this<AsyncState> {
public:
    virtual ~AsyncState() = default;

    bool isComplete() const { return _isComplete; }
    void set_isComplete(bool value) { _isComplete = value; }
    Engine::Event<> onComplete;
    Engine::Event<> onTerminate;

    virtual void Start() {}
    virtual void Update() = 0;
    virtual void Terminate() = 0;

    void ReportComplete() {
        if (!onComplete.Empty()) onComplete.Raise();
    }
    void ReportTerminate() {
        if (!onTerminate.Empty()) onTerminate.Raise();
    }

    // A new awaiter on this state.
    std::shared_ptr<AsyncStateAwaiter> GetAwaiter();
    // An iterator routine that ends once the state is complete and yields 0 until then.
    Engine::Routine ToFrameRoutine();

    static std::shared_ptr<AsyncState> Empty();
    static std::shared_ptr<AsyncState> Never();
    static std::shared_ptr<AsyncState> FromTimer(float time);
    static std::shared_ptr<AsyncState> FromAwait(std::function<void(AsyncStateInfo&)> awaitFunc);
    template <class T>
    static std::shared_ptr<AsyncState> FromAwait(std::function<void(T, AsyncStateInfo&)> awaitFunc, T args);
    static std::shared_ptr<AsyncState> FromAsyncOperation(
        std::function<std::shared_ptr<Engine::AsyncOperation>()> asyncFunc);
    template <class T>
    static std::shared_ptr<AsyncState> FromAsyncOperation(
        std::function<std::shared_ptr<Engine::AsyncOperation>(T)> asyncFunc, T args);
    template <class T>
    static std::shared_ptr<AsyncState> FromTask(Engine::Task<T> task);

private:
    bool _isComplete = false;
};

namespace Internal {

class AsyncStateEmpty final : public AsyncState {
public:
    void Update() override { set_isComplete(true); }
    void Terminate() override {}
};

class AsyncStateNever final : public AsyncState {
public:
    void Update() override { set_isComplete(false); }
    void Terminate() override {}
};

class AsyncStateTimer final : public AsyncState {
public:
    explicit AsyncStateTimer(float time) : _time(time) {}
    void Update() override;
    void Terminate() override { _time = 0; }

private:
    float _time;
};

template <class... Args>
class AsyncStateAwait final : public AsyncState {
public:
    using Func = std::function<void(Args..., AsyncStateInfo&)>;
    explicit AsyncStateAwait(Func awaitFunc, Args... args)
        : _awaitFunc(std::move(awaitFunc)), _args(std::move(args)...) {}
    void Update() override {
        _info.IsComplete = isComplete();
        std::apply([&](auto&... a) { _awaitFunc(a..., _info); }, _args);
        set_isComplete(_info.IsComplete);
    }
    void Terminate() override { _info.IsTerminated = true; }

private:
    Func _awaitFunc;
    std::tuple<Args...> _args;
    AsyncStateInfo _info;
};

template <class... Args>
class AsyncStateOperation final : public AsyncState {
public:
    using Func = std::function<std::shared_ptr<Engine::AsyncOperation>(Args...)>;
    explicit AsyncStateOperation(Func awaitFunc, Args... args)
        : _awaitFunc(std::move(awaitFunc)), _args(std::move(args)...) {}
    void Start() override {
        _asyncOperation = std::apply([&](auto&... a) { return _awaitFunc(a...); }, _args);
    }
    void Update() override {
        // A function that gave no operation leaves nothing to wait for.
        set_isComplete(!_asyncOperation || _asyncOperation->isDone());
    }
    void Terminate() override {}

private:
    Func _awaitFunc;
    std::tuple<Args...> _args;
    std::shared_ptr<Engine::AsyncOperation> _asyncOperation;
};

template <class T>
class AsyncStateTask final : public AsyncState {
public:
    explicit AsyncStateTask(Engine::Task<T> task) : _task(std::move(task)) {}
    void Update() override { set_isComplete(_task.IsCompleted()); }
    void Terminate() override {}

private:
    Engine::Task<T> _task;
};

class AsyncStateFrameRoutine final : public AsyncState {
public:
    explicit AsyncStateFrameRoutine(Engine::Routine enumerator);
    // Yields the end-of-frame wait once: completes at the second update.
    explicit AsyncStateFrameRoutine(Engine::WaitForEndOfFrame wait);
    // Yields while the operation is not done.
    explicit AsyncStateFrameRoutine(std::shared_ptr<Engine::AsyncOperation> operation);
    void Update() override;
    void Terminate() override { _enumerator.reset(); }

private:
    std::unique_ptr<Engine::Routine> _enumerator;
};

class AsyncStateTween final : public AsyncState {
public:
    // The tween is paused here and plays from Start.
    explicit AsyncStateTween(Engine::TweenPtr tween);
    void Start() override;
    void Update() override { set_isComplete(!_tween || !_tween->IsPlaying()); }
    // Kills (without completing) the tweens filed under the tween's id; an empty id kills none.
    void Terminate() override;

private:
    Engine::TweenPtr _tween;
};

// Completes once the source no longer exists or no longer plays; terminating stops it.
class AsyncStateAudioSource final : public AsyncState {
public:
    explicit AsyncStateAudioSource(Engine::AudioSource* source) : _audioSource(source) {}
    void Update() override {
        auto* source = _audioSource.get();
        set_isComplete(!source || !source->isPlaying());
    }
    void Terminate() override {
        if (auto* source = _audioSource.get()) source->Stop();
    }

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace Internal

// The awaiter of a state: completes (posting the routine's continuation) when the state raises
// onComplete or onTerminate, then detaches from it.
class AsyncStateAwaiter final : public AsyncAwaiter<> {
public:
    static std::shared_ptr<AsyncStateAwaiter> Create(std::shared_ptr<AsyncState> state);
    ~AsyncStateAwaiter() override { Detach(); }
    void OnTerminatePromise() override;

protected:
    void Completed() override { Detach(); }

private:
    void Detach();
    std::shared_ptr<AsyncState> _state;
    Engine::EventConnection _onComplete, _onTerminate;
};

template <class S>
requires std::derived_from<S, AsyncState>
struct AwaitableTraits<std::shared_ptr<S>> {
    static std::shared_ptr<AsyncStateAwaiter> GetAwaiter(const std::shared_ptr<S>& state) {
        return state->GetAwaiter();
    }
};

template <class T>
std::shared_ptr<AsyncState> AsyncState::FromAwait(std::function<void(T, AsyncStateInfo&)> awaitFunc, T args) {
    return std::make_shared<Internal::AsyncStateAwait<T>>(std::move(awaitFunc), std::move(args));
}
template <class T>
std::shared_ptr<AsyncState> AsyncState::FromAsyncOperation(
    std::function<std::shared_ptr<Engine::AsyncOperation>(T)> asyncFunc, T args) {
    return std::make_shared<Internal::AsyncStateOperation<T>>(std::move(asyncFunc), std::move(args));
}
template <class T>
std::shared_ptr<AsyncState> AsyncState::FromTask(Engine::Task<T> task) {
    return std::make_shared<Internal::AsyncStateTask<T>>(std::move(task));
}

}  // namespace Tavo::Core::Asyncs
