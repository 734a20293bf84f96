#pragma once
// Engine operations (scene and asset loads, web requests) as promises and tasks, and the
// one-shot enable wait. ToPromise with no operation is already completed; the polling forms test
// the operation before their first wait, so a finished operation completes at once.

#include <functional>
#include <memory>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/routines/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace Tavo::Core::Asyncs {

class IAsyncOperationProgressListener {
public:
    virtual ~IAsyncOperationProgressListener() = default;
    virtual void Report(float progress) = 0;
};

class AsyncOperationCompletionSource {
public:
    explicit AsyncOperationCompletionSource(const std::shared_ptr<Engine::AsyncOperation>& operation);
    const Promise<>& promise() const { return _promise; }

private:
    Promise<> _promise = Promise<>::Create();
};

class PromiseFrameRoutinesExtension {
public:
    static Promise<> ToPromise(std::shared_ptr<Engine::AsyncOperation> operation);
    // Polls once per run of posted work, reporting (args, progress) after each wait.
    template <class T>
    static Promise<> ToPromise(std::shared_ptr<Engine::AsyncOperation> operation, T args,
                               std::function<void(T, float)> progress) {
        while (operation && !operation->isDone()) {
            co_await Promise<>::Yield();
            if (progress) progress(args, operation->progress());
        }
    }
};

class AsyncOperationExtension {
public:
    static Engine::Task<void> ToTask(std::shared_ptr<Engine::AsyncOperation> operation);
    static Engine::Task<void> ToTask(std::shared_ptr<Engine::AsyncOperation> operation,
                                     std::function<void(float)> progress);
    static Engine::Task<void> ToTask(std::shared_ptr<Engine::AsyncOperation> operation,
                                     IAsyncOperationProgressListener* listener);
};

// Completes its stored wait each time it becomes enabled; Wait disables it first.
class PromiseCompleteTrigger final : public Engine::Component {
public:
    Promise<> Wait();
    void OnEnable() override;

private:
    PromiseCompletionSource<> _completionSource;
};

}  // namespace Tavo::Core::Asyncs
