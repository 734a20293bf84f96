#include "core/triggers/AnimatorTriggersAdapter.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

void AnimatorTriggersAdapter::SetTrigger(const std::string& requested,
                                         const std::vector<std::string>* frameTriggers) {
    for (auto& f : filters) {
        TriggersFilter* filter = f.get();
        if (filter && filter->active && !filter->CheckTrigger(requested)) return;
    }
    std::string trigger = requested;
    if (const AnimatorTriggerMix* mix = FindMix(frameTriggers)) trigger = mix->replaceTrigger;
    ::Engine::Animator* a = animator.get();
    if (!a) return;
    for (auto& other : allTriggers)
        if (other != trigger) a->ResetTrigger(other);
    a->SetTrigger(trigger);
}

void AnimatorTriggersAdapter::ResetTrigger(const std::string& trigger) {
    if (::Engine::Animator* a = animator.get()) a->ResetTrigger(trigger);
}

const AnimatorTriggerMix* AnimatorTriggersAdapter::FindMix(const std::vector<std::string>* frameTriggers) const {
    for (auto& mix : mixes)
        if (mix.Compare(frameTriggers)) return &mix;
    return nullptr;
}

void ApplyActionSetAnimationTrigger::Apply() {
    if (auto* adapter = animatorTriggersAdapter.get()) adapter->SetTrigger(trigger, nullptr);
}

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
