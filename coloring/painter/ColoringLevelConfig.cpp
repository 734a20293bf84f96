/*
 * Reads the base level's fields first, then the fill map reference.
 */
#include "coloring/painter/ColoringLevelConfig.h"

namespace Pigmo::Minigames::Coloring {

void ColoringLevelConfig::Read(Engine::FieldReader& r) {
    LevelConfig::Read(r);
    r("_textureRLEAsset", _textureRLEAsset);
}

}  // namespace Pigmo::Minigames::Coloring
