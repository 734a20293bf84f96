#pragma once
// Waits on animator states as promises, polled once per frame by the object's
// TavoAsyncAnimatorProxy (added by the first wait). None completes inside the call that starts
// it. Names match a state by its short name or its full path ("Base Layer.Visible").

#include <string>

#include "core/asyncs/Promise.h"
#include "engine/animation/Animator.h"

namespace Tavo::Core::Asyncs {

class AnimatorExtension {
public:
    // Until the animator's current state on the layer matches.
    static Promise<> WaitStateAsync(Engine::Animator* animator, std::string stateName, int layer);
    static Promise<> WaitStateAsync(Engine::Animator* animator, int stateHash, int layer);
    // Until the current state changes into the state (being in it at the start does not count).
    static Promise<> WaitStateEnterAsync(Engine::Animator* animator, std::string stateName, int layer);
    static Promise<> WaitStateEnterAsync(Engine::Animator* animator, int stateHash, int layer);
    // Until the state has been seen current and then left.
    static Promise<> WaitStateFinishAsync(Engine::Animator* animator, std::string stateName, int layer);
    static Promise<> WaitStateFinishAsync(Engine::Animator* animator, int stateHash, int layer);
    // Sets the trigger, then waits until the animator left the state it was in and then the
    // state it moved into.
    static Promise<> SetTriggerAsync(Engine::Animator* animator, std::string triggerName, int layer);
};

}  // namespace Tavo::Core::Asyncs
