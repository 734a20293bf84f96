#pragma once
// Physics trigger contacts turned into events and actions. The game's engine has no 3D physics:
// whatever reports contacts calls OnTriggerEnter/OnTriggerExit with the other collider, which is
// any component on the other object (its object gives the name and tag the filters test).
// Filters run in order; a missing one is skipped, a refusing one stops the contact.

#include <string>
#include <vector>

#include "core/triggers/ApplyAction.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

class TriggerFilter : public ::Engine::Component {
public:
    virtual bool Filter(::Engine::Component* other) = 0;
};

class TriggerFilterCollider : public TriggerFilter {
public:
    std::vector<::Engine::Ref<::Engine::Component>> colliders;
    bool Filter(::Engine::Component* other) override;
};

class TriggerFilterName : public TriggerFilter {
public:
    std::vector<std::string> names;
    bool Filter(::Engine::Component* other) override;
};

class TriggerFilterTags : public TriggerFilter {
public:
    std::vector<std::string> tags;
    bool Filter(::Engine::Component* other) override;
};

// One per listener, reused for every contact: read it during the call.
struct TriggerEventArgs {
    ::Engine::Component* other = nullptr;
};

using TriggerEvent = ::Engine::Event<::Engine::Component*, TriggerEventArgs&>;

class TriggerListener : public ::Engine::Component {
public:
    TriggerEvent onEnter;
    TriggerEvent onExit;
    std::vector<::Engine::Ref<ApplyAction>> enterAction;
    std::vector<::Engine::Ref<ApplyAction>> exitAction;
    std::vector<::Engine::Ref<TriggerFilter>> filters;

    void OnTriggerEnter(::Engine::Component* other);
    void OnTriggerExit(::Engine::Component* other);

private:
    void Report(::Engine::Component* other, TriggerEvent& event,
                std::vector<::Engine::Ref<ApplyAction>>& actions);
    TriggerEventArgs _triggerEventArgs;
};

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
