#pragma once
// The rewards scene "Scenes/Rewards": the board on the left (the picture under it, the capture
// camera far to the side), the tray of piece slots on the right, the title, the menu, continue
// and replay buttons, the hint hand and the finish timer. Positions, sizes and timings come from
// content/rewards/RewardsScene.json; the jigsaw art from JigsawTemplates.

#include <memory>

#include "engine/scene/Scene.h"
#include "shell/collections/CollectibleConfigs.h"

namespace Pigmo::Minigames::Rewards {

inline constexpr const char* kRewardsScene = "Scenes/Rewards";

// `collection` is where a selected name is looked up; none takes the collectibles service's.
void BuildRewardsScene(
    Engine::Scene& scene,
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collection = nullptr);
void RegisterRewardsScene();

}  // namespace Pigmo::Minigames::Rewards
