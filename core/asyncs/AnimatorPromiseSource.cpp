/*
 * Evaluates the three animator conditions, each on the state current at the moment of the check.
 * While the animator is gone they report false, so they do not complete by themselves.
 */
#include "core/asyncs/AnimatorPromiseSource.h"

namespace Tavo::Core::Asyncs {

bool AnimatorWaitStatePromiseSource::IsComplete() {
    Engine::Animator* a = _animator.get();
    return a && IsStateEqual(a->GetCurrentAnimatorStateInfo(_layer), _stateNameHash);
}

AnimatorWaitEnterStatePromiseSource::AnimatorWaitEnterStatePromiseSource(Engine::Animator* animator,
                                                                         int layer, int waitingStateHash)
    : _animator(animator), _layer(layer), _waitingStateHash(waitingStateHash) {
    if (animator) _stateInfo = animator->GetCurrentAnimatorStateInfo(layer);
}

bool AnimatorWaitEnterStatePromiseSource::IsComplete() {
    Engine::Animator* a = _animator.get();
    if (!a) return false;
    Engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(_layer);
    if (AreStateEquals(info, _stateInfo)) return false;
    // Stored before the match is tested, so each change becomes the new baseline. Waiting for A
    // while in A, the path A, B, A completes on the return only because B was recorded.
    _stateInfo = info;
    return IsStateEqual(info, _waitingStateHash);
}

bool AnimatorWaitFinishStatePromiseSource::IsComplete() {
    Engine::Animator* a = _animator.get();
    if (!a) return false;
    if (IsStateEqual(a->GetCurrentAnimatorStateInfo(_layer), _waitingStateHash)) {
        _isWaitStateStart = false;
        return false;
    }
    return !_isWaitStateStart;
}

}  // namespace Tavo::Core::Asyncs
