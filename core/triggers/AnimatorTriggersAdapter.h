#pragma once
// Sets animator triggers through veto filters, and lets one combined trigger stand for a set of
// triggers planned together (a mix). Setting a trigger resets the adapter's other triggers, so
// only one stays pending.

#include <memory>
#include <string>
#include <vector>

#include "core/triggers/ApplyAction.h"
#include "core/triggers/TriggersFilter.h"
#include "engine/animation/Animator.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

class TriggerAdapter;

class AnimatorTriggersAdapter : public ::Engine::Component {
public:
    ::Engine::Ref<::Engine::Animator> animator;
    std::vector<::Engine::Ref<TriggersFilter>> filters;
    std::vector<std::string> allTriggers;
    std::vector<AnimatorTriggerMix> mixes;
    bool useInternalAdapter = false;
    std::shared_ptr<TriggerAdapter> internalAdapter;

    // `frameTriggers` may be missing.
    void SetTrigger(const std::string& trigger, const std::vector<std::string>* frameTriggers);
    void ResetTrigger(const std::string& trigger);
    const AnimatorTriggerMix* FindMix(const std::vector<std::string>* frameTriggers) const;
};

class ApplyActionSetAnimationTrigger : public ApplyAction {
public:
    ::Engine::Ref<AnimatorTriggersAdapter> animatorTriggersAdapter;
    std::string trigger;
    void Apply() override;
};

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
