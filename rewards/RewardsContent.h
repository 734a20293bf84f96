#pragma once
// The rewards' content made in code: the background template of each collectible animal
// ("Templates/Rewards/Backgrounds/<Name>"): its picture (rewards/backgrounds/<Name>, 20 x 14
// world units centred on the template's origin, behind everything) and a soft drift of sparkles,
// which the picture's set-ups switch off for the captures. Registers the skeleton asset kinds
// the collectibles' animals need.

namespace Pigmo::Minigames::Rewards {

inline constexpr const char* kBackgroundTemplatePrefix = "Templates/Rewards/Backgrounds/";

void RegisterRewardsContent();

}  // namespace Pigmo::Minigames::Rewards
