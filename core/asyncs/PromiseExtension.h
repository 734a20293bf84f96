#pragma once
// Starting routines bound to scene objects, and the promise combinators.
//   PromiseExtension::Promise(gameObject(), RoutineOf<&Scene::Scenario>(this));
// The object form goes through the object's PromiseRunnerComponent (restart terminates the earlier
// run, destroying the object terminates all). The component form goes through the
// PromiseRunnerComponentProxy, which does not terminate earlier runs.
// PromiseAll completes when every routine has ended (completed, terminated or failed; an empty
// list completes at once). PromiseAny completes with the first routine that completes or is
// terminated; failures do not win, and when all have failed it completes with an empty routine.

#include <vector>

#include "core/asyncs/PromiseRoutine.h"
#include "core/asyncs/PromiseRunnerComponent.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

class PromiseExtension {
public:
    static void Promise(Engine::GameObject* object, const PromiseRoutine& routine);
    static void CancelPromise(Engine::GameObject* object, const PromiseRoutine& routine);
    static void CancelAllPromises(Engine::GameObject* object);

    static void Promise(const Engine::Component* component, const PromiseRoutine& routine);
    static void CancelPromise(const Engine::Component* component, const PromiseRoutine& routine);
    static void CancelAllPromises(const Engine::Component* component);

    static Asyncs::Promise<> PromiseAll(Engine::GameObject* object,
                                        const std::vector<PromiseRoutine>& routines);
    static Asyncs::Promise<PromiseRoutine> PromiseAny(Engine::GameObject* object,
                                                      const std::vector<PromiseRoutine>& routines);
    static Asyncs::Promise<PromiseRoutine> PromiseAnyWithCancelOthers(
        Engine::GameObject* object, const std::vector<PromiseRoutine>& routines);

    // Makes a new token, hands it out and registers the promise with it.
    static Asyncs::Promise<> WithToken(const Asyncs::Promise<>& promise, PromiseCancellationToken& token);
    // Observes the promise; a failure is reported as unhandled.
    static void Forget(const Asyncs::Promise<>& promise);

private:
    static Asyncs::Promise<PromiseRoutine> PromiseAnyInternal(Engine::GameObject* object, bool cancelOthers,
                                                              const std::vector<PromiseRoutine>& routines);
};

}  // namespace Tavo::Core::Asyncs
