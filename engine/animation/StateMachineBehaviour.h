#pragma once
// Code attached to an animator state: told when the state is entered and exited.
// Enter runs when the animator starts moving into the state (a transition's start, or Play);
// exit runs when it has left it (the transition's end, or Play of another state).

#include "engine/animation/AnimatorStateInfo.h"

namespace Engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

}  // namespace Engine
