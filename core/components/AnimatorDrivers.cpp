/*
 * Pushes values into animators at different moments of a component's life. The offset and speed
 * components write once, from Awake or Start, and skip a missing animator, while the bool, trigger
 * and index drivers need one on their own object. The awaitable calls set their parameter first
 * and then hand back the wait on the state it leads to. Index changes meet in one private setter,
 * which raises the change event.
 */
#include "core/components/AnimatorDrivers.h"

#include "core/asyncs/AnimatorExtension.h"

namespace Tavo::Core {

void AnimatorIdleOffset::Awake() {
    if (auto* a = _animator.get()) a->SetFloat(_idleCycleOffsetParameter, _idleCycleOffset);
}

void AnimatorRandomIdleOffset::Start() {
    if (auto* a = _animator.get()) a->SetFloat(_idleCycleOffsetParameter, _idleCycleOffset.Random());
}

// Random is drawn anew for each animator, so a group playing the same clip does not move in step.
void AnimatorsRandomIdleOffset::Start() {
    for (auto& ref : _animators)
        if (auto* a = ref.get()) a->SetFloat(_idleCycleOffsetParameter, _idleCycleOffset.Random());
}

void AnimatorSpeed::Awake() {
    if (auto* a = GetComponent<Engine::Animator>()) a->set_speed(_speed);
}

void RandomAnimatorSpeed::Awake() {
    if (auto* a = GetComponent<Engine::Animator>()) a->set_speed(_speed.Random());
}

void AnimatorEnableTrigger::OnEnable() {
    if (auto* a = _animator.get()) a->set_enabled(true);
}

void AnimatorEnableTrigger::OnDisable() {
    if (auto* a = _animator.get()) a->set_enabled(false);
}

void BoolAnimator::SetValue(bool value) { animator()->SetBool(_boolParameter, value); }

// The waits are returned directly: a wrapper routine around them would be indistinguishable.
Tavo::Core::Asyncs::Promise<> BoolAnimator::SetValueAsync(bool value) {
    SetValue(value);
    return Tavo::Core::Asyncs::AnimatorExtension::WaitStateAsync(animator(), value ? _trueState : _falseState,
                                                                 0);
}

void BoolAnimator::SetValueImmediately(bool value) {
    Engine::Animator* a = animator();
    // The parameter is set along with the played state, so the two agree and the animator's
    // transitions have no stale value to act on.
    a->SetBool(_boolParameter, value);
    a->Play(value ? _trueState : _falseState);
}

void BoolAnimatorTrigger::OnEnable() {
    if (auto* b = GetComponent<BoolAnimator>()) b->SetValue(true);
}

void BoolAnimatorTrigger::OnDisable() {
    if (auto* b = GetComponent<BoolAnimator>()) b->SetValue(false);
}

void TriggerAnimator::Run() { GetComponent<Engine::Animator>()->SetTrigger(_trigger); }

Tavo::Core::Asyncs::Promise<> TriggerAnimator::RunAsync() {
    Run();
    return Tavo::Core::Asyncs::AnimatorExtension::WaitStateFinishAsync(GetComponent<Engine::Animator>(),
                                                                       _stateName, 0);
}

int StateIndexAnimator::GetStateIndex() const {
    return GetComponent<Engine::Animator>()->GetInteger(_stateIndexParam);
}

void StateIndexAnimator::SetStateIndex(int stateIndex) { Set(stateIndex, nullptr); }

void StateIndexAnimator::SetStateImmediately(int stateIndex, const std::string& stateName) {
    Set(stateIndex, &stateName);
}

void StateIndexAnimator::Set(int stateIndex, const std::string* stateName) {
    Engine::Animator* a = GetComponent<Engine::Animator>();
    // Read before the write, which would hide the old value. Going from 2 to 2 still writes and
    // plays, but raises no event.
    int previous = a->GetInteger(_stateIndexParam);
    a->SetInteger(_stateIndexParam, stateIndex);
    if (stateName) a->Play(*stateName);
    if (previous != stateIndex) stateIndexChanged.Raise(this, StateIndexChangedArgs{stateIndex});
}

}  // namespace Tavo::Core
