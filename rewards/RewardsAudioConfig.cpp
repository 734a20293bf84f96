/*
 * Registers the sound set under the type name its configuration files carry.
 */
#include "rewards/RewardsAudioConfig.h"

namespace Pigmo::Minigames::Rewards {

void RewardsAudioConfig::RegisterAssetType() {
    Engine::ConfigRegistry::Register<RewardsAudioConfig>("RewardsAudioConfig");
}

}  // namespace Pigmo::Minigames::Rewards
