/*
 * Turns an engine operation's completion callback into a task result through a source that the
 * handler and this object share.
 */
#include "core/reachability/AsyncOperationTaskAwait.h"

namespace Tavo::Core {

AsyncOperationTaskAwait::AsyncOperationTaskAwait(std::shared_ptr<Engine::AsyncOperation> operation)
    : _completionSource(std::make_shared<Source>(std::in_place)),
      _task((*_completionSource)->GetTask()),
      _async(std::move(operation)) {
    // With no operation there is nothing to wait for, so the task ends at once.
    if (!_async) {
        AsyncOnCompleted(*_completionSource);
        return;
    }
    _connection = _async->Subscribe([source = _completionSource](Engine::AsyncOperation&) {
        AsyncOnCompleted(*source);
    });
}

void AsyncOperationTaskAwait::Cancel() {
    if (_async && _connection) _async->Unsubscribe(_connection);
    _connection = {};
    _completionSource->reset();
}

}  // namespace Tavo::Core
