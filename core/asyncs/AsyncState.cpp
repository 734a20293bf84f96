/*
 * Holds the factories and updates of the polled states and the awaiter that links a state to a
 * waiting routine. Update only sets the completion flag; an awaiter is woken by the onComplete or
 * onTerminate event, so whatever drives a state must also raise these through ReportComplete or
 * ReportTerminate.
 */
#include "core/asyncs/AsyncState.h"

#include "engine/app/Time.h"
#include "engine/tween/Tweens.h"

namespace Tavo::Core::Asyncs {

std::shared_ptr<AsyncStateAwaiter> AsyncState::GetAwaiter() {
    return AsyncStateAwaiter::Create(shared_from_this());
}

namespace {
// Holds the state alive but does not update it; something else must drive it, or the loop never
// ends.
Engine::Routine StateRoutine(std::shared_ptr<AsyncState> state) {
    while (!state->isComplete()) co_yield 0;
}
Engine::Routine EndOfFrameOnce(Engine::WaitForEndOfFrame wait) { co_yield wait; }
Engine::Routine WhileNotDone(std::shared_ptr<Engine::AsyncOperation> operation) {
    while (operation && !operation->isDone()) co_yield 0;
}
}  // namespace

Engine::Routine AsyncState::ToFrameRoutine() { return StateRoutine(shared_from_this()); }

std::shared_ptr<AsyncState> AsyncState::Empty() { return std::make_shared<Internal::AsyncStateEmpty>(); }
std::shared_ptr<AsyncState> AsyncState::Never() { return std::make_shared<Internal::AsyncStateNever>(); }
std::shared_ptr<AsyncState> AsyncState::FromTimer(float time) {
    return std::make_shared<Internal::AsyncStateTimer>(time);
}
std::shared_ptr<AsyncState> AsyncState::FromAwait(std::function<void(AsyncStateInfo&)> awaitFunc) {
    return std::make_shared<Internal::AsyncStateAwait<>>(std::move(awaitFunc));
}
std::shared_ptr<AsyncState> AsyncState::FromAsyncOperation(
    std::function<std::shared_ptr<Engine::AsyncOperation>()> asyncFunc) {
    return std::make_shared<Internal::AsyncStateOperation<>>(std::move(asyncFunc));
}

namespace Internal {

// Time is taken off before the test, so a timer of 0 completes at its first update, not at
// creation. With 0.5 and frames of 0.2 the rest is 0.3, 0.1, then -0.1, which completes at the
// third update.
void AsyncStateTimer::Update() {
    _time -= Engine::Time::deltaTime();
    set_isComplete(_time <= 0);
}

AsyncStateFrameRoutine::AsyncStateFrameRoutine(Engine::Routine enumerator)
    : _enumerator(std::make_unique<Engine::Routine>(std::move(enumerator))) {}
AsyncStateFrameRoutine::AsyncStateFrameRoutine(Engine::WaitForEndOfFrame wait)
    : AsyncStateFrameRoutine(EndOfFrameOnce(wait)) {}
AsyncStateFrameRoutine::AsyncStateFrameRoutine(std::shared_ptr<Engine::AsyncOperation> operation)
    : AsyncStateFrameRoutine(WhileNotDone(std::move(operation))) {}

// A routine dropped by Terminate counts as finished at the next update.
void AsyncStateFrameRoutine::Update() {
    // One step per update; what it yields does not delay it further.
    if (!_enumerator || !_enumerator->valid() || !_enumerator->MoveNext()) set_isComplete(true);
}

// Start must come before the first Update, which would otherwise find the paused tween not playing
// and mark the state complete.
AsyncStateTween::AsyncStateTween(Engine::TweenPtr tween) : _tween(std::move(tween)) {
    if (_tween) _tween->Pause();
}
void AsyncStateTween::Start() {
    if (_tween) _tween->Play();
}
void AsyncStateTween::Terminate() {
    if (_tween && !_tween->id().empty()) Engine::Tweens::KillById(_tween->id(), false);
}

}  // namespace Internal

std::shared_ptr<AsyncStateAwaiter> AsyncStateAwaiter::Create(std::shared_ptr<AsyncState> state) {
    auto awaiter = std::make_shared<AsyncStateAwaiter>();
    if (!state || state->isComplete()) {
        awaiter->Complete();  // nothing registered yet: the waiter goes on at once
        return awaiter;
    }
    awaiter->_state = state;
    // The state's events hold these callbacks and the awaiter holds the state, so a strong pointer
    // here would keep both alive in a cycle.
    std::weak_ptr<AsyncStateAwaiter> weak = awaiter;
    auto complete = [weak] {
        // Both events share this callback, and Complete throws when called twice, hence the check.
        if (auto a = weak.lock(); a && !a->IsCompleted()) a->Complete();
    };
    awaiter->_onComplete = state->onComplete.Subscribe(complete);
    awaiter->_onTerminate = state->onTerminate.Subscribe(complete);
    return awaiter;
}

void AsyncStateAwaiter::Detach() {
    // Taking the pointer out first makes a repeated call harmless, as when the destructor follows
    // Completed, and keeps the state alive until both events are unsubscribed.
    auto state = std::move(_state);
    _state.reset();
    if (!state) return;
    state->onComplete.Unsubscribe(_onComplete);
    state->onTerminate.Unsubscribe(_onTerminate);
}

void AsyncStateAwaiter::OnTerminatePromise() {
    auto state = _state;
    if (!state) return;
    // Detaching comes before Terminate so that an onTerminate raised from there cannot complete
    // this awaiter and post the terminated routine's continuation. The local copy is needed
    // because Detach clears _state.
    Detach();
    state->Terminate();
}

}  // namespace Tavo::Core::Asyncs
