#pragma once
// Which content the reward window shows: the received part, or the closing state once every part
// of every collectible has been received.

#include <cstdint>

namespace Pigmo::Minigames::Rewards {

enum class StateType : int32_t { None = 0, Rewards = 1, RewardsOver = 3 };

}  // namespace Pigmo::Minigames::Rewards
