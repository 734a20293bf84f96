#pragma once
// Registers the coloring configuration types with the asset system: fill maps
// ("TextureRLEAsset"), color and pattern collections ("ColorCollection", "TextureCollection") and
// the distance-field import settings ("TavoSdfCreationConfig"). Call it where assets are set up
// (the game host, test fixtures) before loading any of them: a static library drops
// self-registering objects that nothing references.

namespace Pigmo::Minigames::Coloring {

void RegisterColoringAssetTypes();

}  // namespace Pigmo::Minigames::Coloring
