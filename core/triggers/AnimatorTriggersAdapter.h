#pragma once
// Sets animator triggers through veto filters, and lets one combined trigger stand for a set of
// triggers planned together (a mix). Setting a trigger resets the adapter's other triggers, so
// only one stays pending.

#include <memory>
#include <optional>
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

// Batches the triggers planned within one frame: each plan starts a planner chain that applies
// the last planned trigger at the planner's next pass, with the set planned since the last apply
// as the frame list, so a mix can stand for it. The chain keeps the adapter alive until it runs.
class TriggerAdapter : public std::enable_shared_from_this<TriggerAdapter> {
public:
    explicit TriggerAdapter(AnimatorTriggersAdapter* component) : _animatorComponent(component) {}

    // The component's internal adapter when it uses one (made on first request), else a new one.
    static std::shared_ptr<TriggerAdapter> FromAnimator(AnimatorTriggersAdapter* component);

    void PlanTriggers(const std::string& trigger, bool ignoreEqualTriggers);
    void ApplyTrigger(bool ignoreEqualTriggers);
    void ResetLast() { _triggerLast.reset(); }
    void ResetTriggers(const std::vector<std::string>& triggers);
    // Both missing, or the same names in the same order.
    static bool TriggersEqual(const std::vector<std::string>* triggers0,
                              const std::vector<std::string>* triggers1);

    const std::optional<std::string>& plannedTrigger() const { return _trigger; }
    const std::optional<std::string>& lastTrigger() const { return _triggerLast; }
    const std::vector<std::string>& triggersFrameHistory() const { return _triggersFrameHistory; }

private:
    ::Engine::Ref<AnimatorTriggersAdapter> _animatorComponent;
    std::optional<std::string> _trigger;
    std::optional<std::string> _triggerLast;
    std::vector<std::string> _triggersFrameHistory;
};

class ApplyActionSetAnimationTrigger : public ApplyAction {
public:
    ::Engine::Ref<AnimatorTriggersAdapter> animatorTriggersAdapter;
    std::string trigger;
    void Apply() override;
};

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
