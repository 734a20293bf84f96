#pragma once
// A task that ends (with 0) when an engine operation completes. Cancel stops watching: the task
// then never ends. The task still ends when the watcher goes before the operation.

#include <memory>
#include <optional>

#include "engine/routines/AsyncOperation.h"
#include "engine/tasks/Task.h"

namespace Tavo::Core {

class AsyncOperationTaskAwait {
public:
    explicit AsyncOperationTaskAwait(std::shared_ptr<Engine::AsyncOperation> operation);
    AsyncOperationTaskAwait(const AsyncOperationTaskAwait&) = delete;
    AsyncOperationTaskAwait& operator=(const AsyncOperationTaskAwait&) = delete;

    Engine::Task<int> task() const { return _task; }
    void Cancel();

private:
    using Source = std::optional<Engine::TaskCompletionSource<int>>;
    static void AsyncOnCompleted(Source& source) {
        if (source) source->TrySetResult(0);
    }

    // Shared with the operation's handler; Cancel empties it.
    std::shared_ptr<std::optional<Engine::TaskCompletionSource<int>>> _completionSource;
    Engine::Task<int> _task;
    std::shared_ptr<Engine::AsyncOperation> _async;
    Engine::EventConnection _connection;
};

}  // namespace Tavo::Core
