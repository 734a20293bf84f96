/*
 * Passes trigger requests to an animator, either at once or batched through the planner. Planned
 * names collect in a list while the latest one waits; when the chain runs, the component checks
 * its filters, looks for a mix that matches the list and sets a single trigger. Applying then
 * empties the batch and remembers the trigger for the equality test.
 */
#include "core/triggers/AnimatorTriggersAdapter.h"

#include <algorithm>

#include "core/asyncs/Planner.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

void AnimatorTriggersAdapter::SetTrigger(const std::string& requested,
                                         const std::vector<std::string>* frameTriggers) {
    // Filters see the requested name, not a mix's replacement, and a veto leaves the animator
    // untouched, with no resets done.
    for (auto& f : filters) {
        TriggersFilter* filter = f.get();
        if (filter && filter->active && !filter->CheckTrigger(requested)) return;
    }
    std::string trigger = requested;
    if (const AnimatorTriggerMix* mix = FindMix(frameTriggers)) trigger = mix->replaceTrigger;
    ::Engine::Animator* a = animator.get();
    if (!a) return;
    // With A, B and C listed and B chosen, A and C are reset before B is set.
    for (auto& other : allTriggers)
        if (other != trigger) a->ResetTrigger(other);
    a->SetTrigger(trigger);
}

void AnimatorTriggersAdapter::ResetTrigger(const std::string& trigger) {
    if (::Engine::Animator* a = animator.get()) a->ResetTrigger(trigger);
}

const AnimatorTriggerMix* AnimatorTriggersAdapter::FindMix(
    const std::vector<std::string>* frameTriggers) const {
    // The first match wins, so the order of `mixes` matters.
    for (auto& mix : mixes)
        if (mix.Compare(frameTriggers)) return &mix;
    return nullptr;
}

std::shared_ptr<TriggerAdapter> TriggerAdapter::FromAnimator(AnimatorTriggersAdapter* component) {
    if (!component || !component->useInternalAdapter) return std::make_shared<TriggerAdapter>(component);
    if (!component->internalAdapter) component->internalAdapter = std::make_shared<TriggerAdapter>(component);
    return component->internalAdapter;
}

void TriggerAdapter::PlanTriggers(const std::string& trigger, bool ignoreEqualTriggers) {
    _trigger = trigger;
    if (std::find(_triggersFrameHistory.begin(), _triggersFrameHistory.end(), trigger) ==
        _triggersFrameHistory.end())
        _triggersFrameHistory.push_back(trigger);
    std::shared_ptr<TriggerAdapter> self = shared_from_this();
    Tavo::Core::Asyncs::Planner::Chain().AddAction(
        [self, ignoreEqualTriggers] { self->ApplyTrigger(ignoreEqualTriggers); });
}

void TriggerAdapter::ApplyTrigger(bool ignoreEqualTriggers) {
    // Planning A then B starts two chains. Whichever runs first applies B with the list {A, B} and
    // empties `_trigger`, so the other stops here.
    if (!_trigger) return;
    bool repeat = ignoreEqualTriggers && _trigger == _triggerLast;
    if (!repeat)
        if (auto* component = _animatorComponent.get())
            component->SetTrigger(*_trigger, &_triggersFrameHistory);
    // Also done for a skipped repeat, so its names don't leak into the next batch.
    _triggersFrameHistory.clear();
    _triggerLast = std::exchange(_trigger, std::nullopt);
}

void TriggerAdapter::ResetTriggers(const std::vector<std::string>& triggers) {
    auto* component = _animatorComponent.get();
    if (!component) return;
    for (auto& t : triggers) component->ResetTrigger(t);
}

bool TriggerAdapter::TriggersEqual(const std::vector<std::string>* a, const std::vector<std::string>* b) {
    // A missing list differs from an empty one.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

void ApplyActionSetAnimationTrigger::Apply() {
    if (auto* adapter = animatorTriggersAdapter.get()) adapter->SetTrigger(trigger, nullptr);
}

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
