#pragma once
// The closing state of the reward window: every part of every collectible has been received.

#include "rewards/states/StateBase.h"

namespace Pigmo::Minigames::Rewards::States {

class RewardsOverState : public StateBase {
public:
    StateType Type() const override { return StateType::RewardsOver; }
};

}  // namespace Pigmo::Minigames::Rewards::States
