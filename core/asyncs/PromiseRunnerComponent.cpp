/*
 * Starts routines and ties each run to cancellation tokens, so that a newer run, an explicit
 * cancel or the owner's destruction can end it. PromiseRunnerComponent keeps one token per routine
 * key and one for the whole object, and attaches both to each promise it starts.
 * PromiseRunnerComponentProxy keeps a list of runs instead, each with its own token, and drops an
 * entry when its promise finishes or is cancelled. Both pass the promise to Observe, which waits
 * for the outcome.
 */
#include "core/asyncs/PromiseRunnerComponent.h"

#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/core/Log.h"

namespace Tavo::Core::Asyncs {

namespace {
// The runner's own wait: never throws out of a dispatch, reports a failure instead.
Promise<> Observe(Promise<> promise, PromiseRoutine routine, PromiseRunnerComponent::Callback complete,
                  PromiseRunnerComponent::Callback failed) {
    bool ok = true;
    try {
        co_await promise;
    } catch (...) {
        ok = false;
        Engine::Log::ReportUnhandled(std::current_exception());
    }
    // The callbacks run outside the try, so an exception from one of them is not taken for a
    // failure of the routine.
    if (ok) {
        if (complete) complete(routine);
    } else if (failed) {
        failed(routine);
    }
}
}  // namespace

// A new key first gets an empty token from the map, which is replaced here. The entry then stays,
// so later calls with the same key find it.
PromiseCancellationToken PromiseRunnerComponent::AddToken(const RoutineKey& key) {
    auto& token = _tokens[key];
    if (!token) token = PromiseCancellationToken::Create();
    return token;
}

void PromiseRunnerComponent::CancelToken(const RoutineKey& key) { AddToken(key).Cancel(); }

void PromiseRunnerComponent::Promise(const PromiseRoutine& routine,
                                     const PromiseCancellationToken& customToken, Callback completeCallback,
                                     Callback failCallback) {
    // Must come before routine(), which already executes the new run up to its first suspension;
    // the earlier run has to be over by then.
    CancelToken(routine.key());
    Asyncs::Promise<> promise;
    try {
        promise = routine();
    } catch (...) {
        Engine::Log::ReportUnhandled(std::current_exception(), this);
        if (failCallback) failCallback(routine);
        return;
    }
    // A routine that hands back an empty promise ends here, and neither callback is called.
    if (!promise) return;
    (void)promise.WithToken(_token).WithToken(AddToken(routine.key())).WithToken(customToken);
    (void)Observe(promise, routine, std::move(completeCallback), std::move(failCallback));
}

void PromiseRunnerComponentProxy::RunPromise(const Engine::Component* component,
                                             const PromiseRoutine& routine) {
    // A restart ends the earlier run of the same routine on the same component, as the object form
    // does; left running, two copies would drive the same scene objects at once.
    CancelPromise(component, routine);
    PromiseRunnerInfo info{component, {}, routine, PromiseCancellationToken::Create()};
    // The entry is still local at this point, so a throwing delegate leaves the list without it,
    // though the earlier run has already been cancelled.
    info.Promise = routine().WithToken(info.CancellationToken);
    Engine::Ref<PromiseRunnerComponentProxy> self(this);
    info.Promise.finish().Subscribe([self](const Asyncs::Promise<>& p) {
        if (auto* proxy = self.get()) proxy->RemovePromise(p);
    });
    auto promise = info.Promise;
    _promises.push_back(std::move(info));
    (void)Observe(promise, routine, {}, {});
}

void PromiseRunnerComponentProxy::RemovePromise(const Asyncs::Promise<>& promise) {
    // Walks backwards so that an erase shifts only entries already checked.
    for (size_t i = _promises.size(); i-- > 0;)
        if (_promises[i].Promise == promise) _promises.erase(_promises.begin() + i);
}

template <class Match>
void PromiseRunnerComponentProxy::CancelWhere(Match match) {
    for (size_t i = _promises.size(); i-- > 0;) {
        // Cancel can resume code that changes the list, so the index is checked again. With three
        // entries, if cancelling index 2 empties the list, indexes 1 and 0 are skipped.
        if (i >= _promises.size() || !match(_promises[i])) continue;
        // The token is copied out and the entry erased before Cancel, so code reached from Cancel
        // no longer finds this run in the list.
        auto token = _promises[i].CancellationToken;
        _promises.erase(_promises.begin() + i);
        token.Cancel();
    }
}

void PromiseRunnerComponentProxy::CancelPromise(const Engine::Component* component,
                                                const PromiseRoutine& routine) {
    CancelWhere([&](const PromiseRunnerInfo& i) { return i.Component == component && i.Func == routine; });
}
void PromiseRunnerComponentProxy::CancelPromise(const Engine::Component* component) {
    CancelWhere([&](const PromiseRunnerInfo& i) { return i.Component == component; });
}
void PromiseRunnerComponentProxy::CancelPromise(const PromiseRoutine& routine) {
    CancelWhere([&](const PromiseRunnerInfo& i) { return i.Func == routine; });
}

void PromiseRunnerComponentProxy::OnDestroy() {
    // The list is moved to a local first, so removals triggered by the cancels cannot disturb this
    // loop.
    auto infos = std::move(_promises);
    _promises.clear();
    for (size_t i = infos.size(); i-- > 0;) infos[i].CancellationToken.Cancel();
}

}  // namespace Tavo::Core::Asyncs
