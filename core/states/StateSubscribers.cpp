/*
 * Ties listener events to component work through one small subscription holder. Each Awake binds a
 * lambda to the entry or exit event; when a report arrives, the lambda tests any conditions it has
 * and then resets triggers, switches filters or applies actions. The lambdas capture the component
 * itself, so the subscription has to be dropped before the component goes.
 */
#include "core/states/StateSubscribers.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Tavo::CoreUtils::Sources::Core::States {

namespace Detail {
void StateSubscription::Subscribe(StateEventsListener* listener, bool onExit,
                                  std::function<void(const StateEventArgs&)> handler) {
    // Drops the former subscription first, so one holder never has two.
    Unsubscribe();
    if (!listener) return;
    _listener = listener;
    _onExit = onExit;
    auto forward = [handler = std::move(handler)](::Engine::Animator&, const StateEventArgs& a) {
        handler(a);
    };
    _connection =
        onExit ? listener->onStateExit.Subscribe(forward) : listener->onStateEnter.Subscribe(forward);
}

void StateSubscription::Unsubscribe() {
    // `_onExit` must still hold the value used to subscribe, as it picks the event that issued
    // `_connection`. A listener already gone is skipped, and a second call finds none.
    if (StateEventsListener* l = _listener.get())
        (_onExit ? l->onStateExit : l->onStateEnter).Unsubscribe(_connection);
    _listener.reset();
    _connection = {};
}
}  // namespace Detail

namespace {
void ResetAll(::Engine::Animator* animator, const std::vector<std::string>& triggers) {
    if (!animator) return;
    for (auto& t : triggers) animator->ResetTrigger(t);
}
}  // namespace

void ClearTriggersAllStates::Awake() {
    _animator = GetComponent<::Engine::Animator>();
    _listener = GetComponent<StateEventsListener>();
    _subscription.Subscribe(_listener.get(), false,
                            [this](const StateEventArgs&) { ResetAll(_animator.get(), triggers); });
}

void ClearTriggersForState::Awake() {
    _animator = GetComponent<::Engine::Animator>();
    _listener = GetComponent<StateEventsListener>();
    // `onExit()` is virtual and asked once, here, which is late enough for a derived class's
    // override to count.
    _subscription.Subscribe(_listener.get(), onExit(), [this](const StateEventArgs& args) {
        if (active && args.stateInfo.IsName(stateName)) ResetAll(_animator.get(), triggers);
    });
}

void TriggersFiltersForState::Awake() {
    _enter.Subscribe(stateEventsListener.get(), false,
                     [this](const StateEventArgs& a) { SetFilters(a, true); });
    _exit.Subscribe(stateEventsListener.get(), true,
                    [this](const StateEventArgs& a) { SetFilters(a, false); });
}

void TriggersFiltersForState::OnDestroy() {
    _enter.Unsubscribe();
    _exit.Unsubscribe();
}

void TriggersFiltersForState::SetFilters(const StateEventArgs& args, bool value) {
    // `active` and `enabled()` are read at each report, so they can be changed after Awake.
    if (!active || !enabled() || !args.stateInfo.IsName(stateName)) return;
    for (auto& f : filters)
        if (auto* filter = f.get()) filter->active = value;
}

void ApplyActionsForStates::Awake() {
    _subscription.Subscribe(stateEventsListener.get(), false, [this](const StateEventArgs& args) {
        bool all = std::all_of(stateNames.begin(), stateNames.end(),
                               [&](const std::string& name) { return args.stateInfo.IsName(name); });
        if (!all) return;
        // Runs in list order and passes over empty references.
        for (auto& a : actions)
            if (auto* action = a.get()) action->Apply();
    });
}

}  // namespace Tavo::CoreUtils::Sources::Core::States
