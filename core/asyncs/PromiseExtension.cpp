/*
 * Starts and cancels routines for scene objects and combines several routines into one promise.
 * Calls made with an object go to its runner component, while calls made with a component go to a
 * proxy on that component's object. The combinators create a shared handler, take its promise,
 * then start the routines on the runner with callbacks that hold the handler, so it outlives the
 * call. Those callbacks update the handler's bookkeeping and complete its source once the outcome
 * is settled.
 */
#include "core/asyncs/PromiseExtension.h"

#include <memory>
#include <unordered_set>

#include "core/asyncs/PromiseCompletionSource.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/core/Log.h"

namespace Tavo::Core::Asyncs {

namespace {

PromiseRunnerComponent* Runner(Engine::GameObject* object) {
    return object->GetOrAddComponent<PromiseRunnerComponent>();
}

// Components of one object share a single proxy, so callers also pass the component itself along.
PromiseRunnerComponentProxy* Proxy(const Engine::Component* component) {
    return component->gameObject()->GetOrAddComponent<PromiseRunnerComponentProxy>();
}

struct PromiseAllHandler {
    PromiseCompletionSource<> _completionSource = PromiseCompletionSource<>::Create();
    std::unordered_set<RoutineKey, RoutineKeyHash> _promises;
    void Complete(const PromiseRoutine& routine) {
        // A key that is already gone returns here, so the source cannot be completed a second time
        // by a repeated ending.
        if (!_promises.erase(routine.key())) return;
        if (_promises.empty()) _completionSource.SetResult();
    }
};

struct PromiseAnyHandler {
    PromiseCompletionSource<PromiseRoutine> _completionSource =
        PromiseCompletionSource<PromiseRoutine>::Create();
    PromiseCancellationToken cancellationToken = PromiseCancellationToken::Create();
    bool _cancelPromisesOnComplete = false;
    size_t _running = 0;
    bool _starting = true;

    void Complete(const PromiseRoutine& routine) {
        --_running;
        if (!_completionSource) return;
        // The source is emptied before completing because SetResult runs waiters synchronously and
        // Cancel can re-enter this method. With three running, the first to finish leaves 2 and
        // delivers itself; cancelling the others brings the count to 0, and both return at the
        // check above.
        auto source = std::exchange(_completionSource, PromiseCompletionSource<PromiseRoutine>{});
        source.SetResult(routine);
        if (_cancelPromisesOnComplete) cancellationToken.Cancel();
    }
    void Failed() {
        --_running;
        EndIfAllFailed();
    }
    void EndIfAllFailed() {
        // A first routine that fails inside its start call takes the count from 1 to 0 while
        // others are still unstarted; _starting stops that from looking like a total failure.
        if (_starting || _running > 0 || !_completionSource) return;
        auto source = std::exchange(_completionSource, PromiseCompletionSource<PromiseRoutine>{});
        source.SetResult(PromiseRoutine{});
    }
};

}  // namespace

void PromiseExtension::Promise(Engine::GameObject* object, const PromiseRoutine& routine) {
    Runner(object)->Promise(routine);
}
void PromiseExtension::CancelPromise(Engine::GameObject* object, const PromiseRoutine& routine) {
    Runner(object)->CancelPromise(routine);
}
void PromiseExtension::CancelAllPromises(Engine::GameObject* object) { Runner(object)->CancelAllPromises(); }

void PromiseExtension::Promise(const Engine::Component* component, const PromiseRoutine& routine) {
    Proxy(component)->RunPromise(component, routine);
}
void PromiseExtension::CancelPromise(const Engine::Component* component, const PromiseRoutine& routine) {
    Proxy(component)->CancelPromise(component, routine);
}
void PromiseExtension::CancelAllPromises(const Engine::Component* component) {
    Proxy(component)->CancelPromise(component);
}

Promise<> PromiseExtension::PromiseAll(Engine::GameObject* object,
                                       const std::vector<PromiseRoutine>& routines) {
    auto handler = std::make_shared<PromiseAllHandler>();
    // All keys go in before any start, since a routine may end inside its start call and would
    // otherwise empty the set too early.
    for (auto& r : routines) handler->_promises.insert(r.key());
    auto result = handler->_completionSource.promise();
    if (handler->_promises.empty()) {
        handler->_completionSource.SetResult();
        return result;
    }
    auto* runner = Runner(object);
    auto done = [handler](const PromiseRoutine& r) { handler->Complete(r); };
    // The same callback serves both slots, so a failed routine counts as ended too.
    for (auto& r : routines) runner->Promise(r, {}, done, done);
    return result;
}

Promise<PromiseRoutine> PromiseExtension::PromiseAny(Engine::GameObject* object,
                                                     const std::vector<PromiseRoutine>& routines) {
    return PromiseAnyInternal(object, false, routines);
}
Promise<PromiseRoutine> PromiseExtension::PromiseAnyWithCancelOthers(
    Engine::GameObject* object, const std::vector<PromiseRoutine>& routines) {
    return PromiseAnyInternal(object, true, routines);
}

Promise<PromiseRoutine> PromiseExtension::PromiseAnyInternal(Engine::GameObject* object, bool cancelOthers,
                                                             const std::vector<PromiseRoutine>& routines) {
    auto handler = std::make_shared<PromiseAnyHandler>();
    handler->_cancelPromisesOnComplete = cancelOthers;
    // Taken before the loop: a routine finishing at once empties the source, whose promise() would
    // then be an empty promise.
    auto result = handler->_completionSource.promise();
    auto* runner = Runner(object);
    for (auto& r : routines) {
        ++handler->_running;
        runner->Promise(
            r, handler->cancellationToken, [handler](const PromiseRoutine& w) { handler->Complete(w); },
            [handler](const PromiseRoutine&) { handler->Failed(); });
    }
    handler->_starting = false;
    // Covers an empty list and routines that all failed while starting; no later callback would
    // complete the promise.
    handler->EndIfAllFailed();
    return result;
}

Promise<> PromiseExtension::WithToken(const Asyncs::Promise<>& promise, PromiseCancellationToken& token) {
    // Replaces the caller's token without cancelling the old one.
    token = PromiseCancellationToken::Create();
    return promise.WithToken(token);
}

namespace {
Promise<> ForgetRoutine(Promise<> promise) {
    try {
        // Awaiting the named parameter keeps its outside handle in the frame during the wait; a
        // moved one would be emptied first.
        co_await promise;
    } catch (...) {
        Engine::Log::ReportUnhandled(std::current_exception());
    }
}
}  // namespace

void PromiseExtension::Forget(const Asyncs::Promise<>& promise) { (void)ForgetRoutine(promise); }

}  // namespace Tavo::Core::Asyncs
