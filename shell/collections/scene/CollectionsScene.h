#pragma once
// "Scenes/Collections": one section per collection with a row of stars, and the animals window
// with a card per collectible (counter, spinner, the animal flat-filled until complete) and a
// close button. A section's tap opens the window; a card's tap opens the rewards scene.

#include <memory>
#include <vector>

#include "shell/collections/CollectibleConfigs.h"

namespace Engine {
class Scene;
}

namespace Pigmo::Collections {

inline constexpr const char* kCollectionsScene = "Scenes/Collections";
inline constexpr int kAnimalCards = 6;

// Builds the scene's objects for these collections (the app's collection when none are given).
void BuildCollectionsScene(
    Engine::Scene& scene,
    std::vector<std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig>> collections = {},
    int cards = kAnimalCards);
void RegisterCollectionsScene();

}  // namespace Pigmo::Collections
