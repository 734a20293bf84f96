#include "core/states/StateEvents.h"

#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"

namespace Tavo::CoreUtils::Sources::Core::States {

template <class F>
void StateEventsReporter::Report(::Engine::Animator& animator, F&& call) {
    if (!animator.gameObject()) return;
    _listeners = animator.gameObject()->GetComponents<IStateEventsListener>();
    // Moved out first: a listener that makes the animator report again starts from an empty list.
    auto listeners = std::move(_listeners);
    _listeners.clear();
    for (IStateEventsListener* l : listeners) call(*l);
}

void StateEventsReporter::OnStateEnter(::Engine::Animator& animator, const ::Engine::AnimatorStateInfo& info,
                                       int layer) {
    StateEventArgs args{info, layer};
    Report(animator, [&](IStateEventsListener& l) { l.StateEnter(animator, args); });
}

void StateEventsReporter::OnStateExit(::Engine::Animator& animator, const ::Engine::AnimatorStateInfo& info,
                                      int layer) {
    StateEventArgs args{info, layer};
    Report(animator, [&](IStateEventsListener& l) { l.StateExit(animator, args); });
}

void StateEventsReporter::Register() {
    ::Engine::AnimatorController::RegisterBehaviour("StateEventsReporter",
                                                    [] { return std::make_unique<StateEventsReporter>(); });
}

namespace {
// Scenes that use the listeners link this file, so JSON controllers find the reporter.
const bool g_registered = (StateEventsReporter::Register(), true);
}  // namespace

}  // namespace Tavo::CoreUtils::Sources::Core::States
