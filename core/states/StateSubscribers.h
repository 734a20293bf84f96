#pragma once
// Components that react to a StateEventsListener's reports: reset animator triggers on entry or
// exit of a state, switch trigger filters on while a state lasts, or run actions on entry.
// Each subscribes when created (to the listener of its own object, or to the one in its field)
// and unsubscribes when destroyed. State names match a state's short name or its full path.

#include <string>
#include <vector>

#include "core/states/StateEvents.h"
#include "core/triggers/ApplyAction.h"
#include "core/triggers/TriggersFilter.h"

namespace Tavo::CoreUtils::Sources::Core::States {

namespace Detail {
// Holds one subscription to a listener's enter or exit event and drops it when destroyed.
class StateSubscription {
public:
    void Subscribe(StateEventsListener* listener, bool onExit,
                   std::function<void(const StateEventArgs&)> handler);
    void Unsubscribe();
    ~StateSubscription() { Unsubscribe(); }

private:
    ::Engine::Ref<StateEventsListener> _listener;
    ::Engine::EventConnection _connection;
    bool _onExit = false;
};
}  // namespace Detail

class ClearTriggersAllStates : public ::Engine::Component {
public:
    std::vector<std::string> triggers;
    void Awake() override;
    void OnDestroy() override { _subscription.Unsubscribe(); }

private:
    ::Engine::Ref<::Engine::Animator> _animator;
    ::Engine::Ref<StateEventsListener> _listener;
    Detail::StateSubscription _subscription;
};

class ClearTriggersForState : public ::Engine::Component {
public:
    bool active = true;
    std::string stateName;
    std::vector<std::string> triggers;
    void Awake() override;
    void OnDestroy() override { _subscription.Unsubscribe(); }

protected:
    virtual bool onExit() const { return false; }

private:
    ::Engine::Ref<::Engine::Animator> _animator;
    ::Engine::Ref<StateEventsListener> _listener;
    Detail::StateSubscription _subscription;
};

// The same on a state's exit.
class ClearTriggersForExitState : public ClearTriggersForState {
protected:
    bool onExit() const override { return true; }
};

class TriggersFiltersForState : public ::Engine::Component {
public:
    bool active = true;
    std::string stateName;
    ::Engine::Ref<StateEventsListener> stateEventsListener;
    std::vector<::Engine::Ref<Triggers::TriggersFilter>> filters;
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFilters(const StateEventArgs& args, bool value);
    Detail::StateSubscription _enter, _exit;
};

class ApplyActionsForStates : public ::Engine::Component {
public:
    std::vector<std::string> stateNames;
    ::Engine::Ref<StateEventsListener> stateEventsListener;
    std::vector<::Engine::Ref<Triggers::ApplyAction>> actions;
    void Awake() override;
    void OnDestroy() override { _subscription.Unsubscribe(); }

private:
    Detail::StateSubscription _subscription;
};

}  // namespace Tavo::CoreUtils::Sources::Core::States
