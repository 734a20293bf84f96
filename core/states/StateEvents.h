#pragma once
// Animator state reports: a behaviour placed on animator states tells every listener component
// on the animator's object about each entry and exit, and a listener component turns those
// reports into events. Controllers read from JSON name the behaviour "StateEventsReporter".

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Event.h"

namespace Tavo::CoreUtils::Sources::Core::States {

struct StateEventArgs {
    ::Engine::AnimatorStateInfo stateInfo;
    int layerIndex = 0;
};

class IStateEventsListener {
public:
    virtual ~IStateEventsListener() = default;
    virtual void StateEnter(::Engine::Animator& animator, const StateEventArgs& args) = 0;
    virtual void StateExit(::Engine::Animator& animator, const StateEventArgs& args) = 0;
};

using StateEvent = ::Engine::Event<::Engine::Animator&, const StateEventArgs&>;

class StateEventsReporter final : public ::Engine::StateMachineBehaviour {
public:
    void OnStateEnter(::Engine::Animator& animator, const ::Engine::AnimatorStateInfo& info,
                      int layer) override;
    void OnStateExit(::Engine::Animator& animator, const ::Engine::AnimatorStateInfo& info,
                     int layer) override;

    // Makes the behaviour known to controllers read from JSON.
    static void Register();

private:
    template <class F>
    void Report(::Engine::Animator& animator, F&& call);
    std::vector<IStateEventsListener*> _listeners;
};

class StateEventsListener : public ::Engine::Component, public IStateEventsListener {
public:
    StateEvent onStateEnter;
    StateEvent onStateExit;

    void StateEnter(::Engine::Animator& animator, const StateEventArgs& args) override {
        OnStateEnter(animator, args);
    }
    void StateExit(::Engine::Animator& animator, const StateEventArgs& args) override {
        OnStateExit(animator, args);
    }
    void OnStateEnter(::Engine::Animator& animator, const StateEventArgs& args) {
        onStateEnter.Raise(animator, args);
    }
    void OnStateExit(::Engine::Animator& animator, const StateEventArgs& args) {
        onStateExit.Raise(animator, args);
    }
};

}  // namespace Tavo::CoreUtils::Sources::Core::States
