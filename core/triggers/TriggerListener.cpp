/*
 * Turns a reported contact into an event and a run of actions, provided the listener's filters let
 * it through. Enter and exit share one path, Report, and differ only in the event and the action
 * list they hand it. The collider, name and tag filters each accept a contact that matches at
 * least one entry, so an empty list refuses it.
 */
#include "core/triggers/TriggerListener.h"

#include <algorithm>

namespace Tavo::CoreUtils::Sources::Core::Triggers {

bool TriggerFilterCollider::Filter(::Engine::Component* other) {
    return other &&
           std::any_of(colliders.begin(), colliders.end(), [&](auto& c) { return c.get() == other; });
}

bool TriggerFilterName::Filter(::Engine::Component* other) {
    if (!other) return false;
    const std::string& name = other->gameObject()->name();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool TriggerFilterTags::Filter(::Engine::Component* other) {
    if (!other) return false;
    return std::any_of(tags.begin(), tags.end(), [&](auto& t) { return other->CompareTag(t); });
}

void TriggerListener::OnTriggerEnter(::Engine::Component* other) { Report(other, onEnter, enterAction); }
void TriggerListener::OnTriggerExit(::Engine::Component* other) { Report(other, onExit, exitAction); }

void TriggerListener::Report(::Engine::Component* other, TriggerEvent& event,
                             std::vector<::Engine::Ref<ApplyAction>>& actions) {
    for (auto& filter : filters) {
        TriggerFilter* f = filter.get();
        if (f && !f->Filter(other)) return;
    }
    // Filled before the event is raised, because the handlers get a reference to this one object;
    // the actions run after the handlers.
    _triggerEventArgs.other = other;
    event.Raise(this, _triggerEventArgs);
    for (auto& action : actions)
        if (ApplyAction* a = action.get()) a->Apply();
}

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
