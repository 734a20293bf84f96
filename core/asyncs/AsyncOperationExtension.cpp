/*
 * Bridges engine operations to promises and tasks in two ways: by completion callback, in
 * ToPromise, or by polling, in the ToTask forms that share Poll.
 */
#include "core/asyncs/AsyncOperationExtension.h"

namespace Tavo::Core::Asyncs {

AsyncOperationCompletionSource::AsyncOperationCompletionSource(
    const std::shared_ptr<Engine::AsyncOperation>& op) {
    // The callback captures a copy of the promise and not this, so it does not depend on how long
    // the source lives.
    Promise<> promise = _promise;
    op->OnCompleted([promise](Engine::AsyncOperation&) { promise.SetResult(); });
}

Promise<> PromiseFrameRoutinesExtension::ToPromise(std::shared_ptr<Engine::AsyncOperation> operation) {
    if (!operation) co_return;
    AsyncOperationCompletionSource source(operation);
    co_await source.promise();
}

namespace {
// Reports come after each wait, so the last one can follow the moment the operation finished,
// while an operation already done at the start gets no report.
Engine::Task<void> Poll(std::shared_ptr<Engine::AsyncOperation> op, std::function<void(float)> progress) {
    while (op && !op->isDone()) {
        co_await Engine::TaskYield();
        if (progress) progress(op->progress());
    }
}
}  // namespace

Engine::Task<void> AsyncOperationExtension::ToTask(std::shared_ptr<Engine::AsyncOperation> operation) {
    return Poll(std::move(operation), nullptr);
}
Engine::Task<void> AsyncOperationExtension::ToTask(std::shared_ptr<Engine::AsyncOperation> operation,
                                                   std::function<void(float)> progress) {
    return Poll(std::move(operation), std::move(progress));
}
Engine::Task<void> AsyncOperationExtension::ToTask(std::shared_ptr<Engine::AsyncOperation> operation,
                                                   IAsyncOperationProgressListener* listener) {
    std::function<void(float)> report;
    // The listener is held as a bare pointer and must outlive the task. A null one leaves report
    // empty, which Poll skips.
    if (listener) report = [listener](float p) { listener->Report(p); };
    return Poll(std::move(operation), std::move(report));
}

// Each call replaces the stored source, so the next OnEnable completes only the latest promise.
Promise<> PromiseCompleteTrigger::Wait() {
    _completionSource = PromiseCompletionSource<>::Create();
    set_enabled(false);
    return _completionSource.promise();
}

void PromiseCompleteTrigger::OnEnable() {
    // The component can be enabled before the first Wait, when there is no source to complete.
    if (_completionSource) _completionSource.SetResult();
}

}  // namespace Tavo::Core::Asyncs
