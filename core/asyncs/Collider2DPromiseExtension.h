#pragma once
// One-shot waits on 2D colliders. WaitClick completes at the next pointer click on the collider's
// object: one click completes every click wait pending there, the latest first, and the shared
// proxy switches itself off while nothing waits. WaitTriggerAsync completes at the next 2D
// trigger contact of its object; a new wait replaces a pending one, which then never completes.
// Terminated waits stay registered: the later click or contact completes them to no effect.

#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Tavo::Core::Asyncs {

class TavoAsyncCollider2DPointerClickHandlerProxy final : public Engine::Component,
                                                          public Engine::UI::IPointerClickHandler {
public:
    Promise<> AddPromise();
    // Makes sure the app's event system runs: a scene of colliders alone has no canvas to start it.
    void Awake() override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

private:
    std::vector<PromiseCompletionSource<>> _promiseSources;
    std::vector<PromiseCompletionSource<>> _completePromises;  // reused at every click
};

class Collider2DPromiseExtension {
public:
    // A null collider fails the promise with std::invalid_argument.
    static Promise<> WaitClick(Engine::Collider2D* collider);
};

class TriggerEnter2DProxy final : public Engine::Component, public Engine::TriggerHandler2D {
public:
    Promise<> WaitTriggerAsync();
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D*) override {}

private:
    PromiseCompletionSource<> _promiseCompletionSource;
};

}  // namespace Tavo::Core::Asyncs
