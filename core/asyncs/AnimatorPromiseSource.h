#pragma once
// Conditions on an animator's current state, polled once per frame by TavoAsyncAnimatorProxy.
// A state matches a wanted hash when its full-path or short-name hash equals it.

#include "core/asyncs/Promise.h"
#include "engine/animation/Animator.h"

namespace Tavo::Core::Asyncs {

class AnimatorPromiseSource {
public:
    virtual ~AnimatorPromiseSource() = default;
    const Promise<>& promise() const { return _promise; }
    // Evaluates the condition; may update the source's own state. Called once per check.
    virtual bool IsComplete() = 0;
    void Complete() const { _promise.SetResult(); }

    static bool IsStateEqual(const Engine::AnimatorStateInfo& info, int hash) {
        return info.valid && (info.fullPathHash == hash || info.shortNameHash == hash);
    }
    static bool AreStateEquals(const Engine::AnimatorStateInfo& a, const Engine::AnimatorStateInfo& b) {
        return a.valid == b.valid && (a.fullPathHash == b.fullPathHash || a.shortNameHash == b.shortNameHash);
    }

private:
    Promise<> _promise = Promise<>::Create();
};

// Holds while the animator's current state on the layer matches.
class AnimatorWaitStatePromiseSource final : public AnimatorPromiseSource {
public:
    AnimatorWaitStatePromiseSource(Engine::Animator* animator, int layer, int stateNameHash)
        : _animator(animator), _layer(layer), _stateNameHash(stateNameHash) {}
    bool IsComplete() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    int _layer;
    int _stateNameHash;
};

// Holds when the current state has changed since the last look and the new one matches.
class AnimatorWaitEnterStatePromiseSource final : public AnimatorPromiseSource {
public:
    AnimatorWaitEnterStatePromiseSource(Engine::Animator* animator, int layer, int waitingStateHash);
    bool IsComplete() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    int _layer;
    int _waitingStateHash;
    Engine::AnimatorStateInfo _stateInfo;
};

// Holds once the state has been seen current and then is no longer.
class AnimatorWaitFinishStatePromiseSource final : public AnimatorPromiseSource {
public:
    AnimatorWaitFinishStatePromiseSource(Engine::Animator* animator, int layer, int waitingStateHash)
        : _animator(animator), _layer(layer), _waitingStateHash(waitingStateHash) {}
    bool IsComplete() override;
    void UpdateStateStart(const Engine::AnimatorStateInfo& info) {
        if (IsStateEqual(info, _waitingStateHash)) _isWaitStateStart = false;
    }

private:
    Engine::Ref<Engine::Animator> _animator;
    int _layer;
    int _waitingStateHash;
    bool _isWaitStateStart = true;
};

}  // namespace Tavo::Core::Asyncs
