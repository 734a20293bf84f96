#pragma once
// Runs routines bound to a scene object. Starting a routine terminates an earlier run of the same
// routine on this object; destroying the object terminates every routine started here. A routine
// that fails, or whose delegate throws before returning a promise, is reported as unhandled.

#include <functional>
#include <unordered_map>

#include "core/asyncs/PromiseCancellationToken.h"
#include "core/asyncs/PromiseRoutine.h"
#include "engine/scene/Component.h"

namespace Tavo::Core::Asyncs {

class PromiseRunnerComponent : public Engine::Component {
public:
    using Callback = std::function<void(const PromiseRoutine&)>;

    // `completeCallback` runs when the routine completes, normally or by termination;
    // `failCallback` (for the combinators) when it fails, after the failure was reported.
    void Promise(const PromiseRoutine& routine, const PromiseCancellationToken& customToken = {},
                 Callback completeCallback = {}, Callback failCallback = {});
    void CancelPromise(const PromiseRoutine& routine) { CancelToken(routine.key()); }
    void CancelAllPromises() { _token.Cancel(); }
    PromiseCancellationToken AddToken(const RoutineKey& key);
    void CancelToken(const RoutineKey& key);

    void OnDestroy() override { _token.Cancel(); }

private:
    std::unordered_map<RoutineKey, PromiseCancellationToken, RoutineKeyHash> _tokens;
    PromiseCancellationToken _token = PromiseCancellationToken::Create();
};

// Runs routines bound to a component: starting one terminates an earlier run of the same routine
// for the same component; destroying the object terminates them all, the latest first.
class PromiseRunnerComponentProxy : public Engine::Component {
public:
    struct PromiseRunnerInfo {
        const Engine::Component* Component = nullptr;
        Asyncs::Promise<> Promise;
        PromiseRoutine Func;
        PromiseCancellationToken CancellationToken;
    };

    // Lets a throwing routine delegate propagate, recording nothing.
    void RunPromise(const Engine::Component* component, const PromiseRoutine& routine);
    void CancelPromise(const Engine::Component* component, const PromiseRoutine& routine);
    void CancelPromise(const Engine::Component* component);
    void CancelPromise(const PromiseRoutine& routine);
    void CancelAllPromises(const Engine::Component* component) { CancelPromise(component); }
    void RemovePromise(const Asyncs::Promise<>& promise);
    size_t Count() const { return _promises.size(); }

    void OnDestroy() override;

private:
    template <class Match>
    void CancelWhere(Match match);
    std::vector<PromiseRunnerInfo> _promises;
};

}  // namespace Tavo::Core::Asyncs
