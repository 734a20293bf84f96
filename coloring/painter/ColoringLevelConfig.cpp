#include "coloring/painter/ColoringLevelConfig.h"

namespace Pigmo::Minigames::Coloring {

void ColoringLevelConfig::Read(Engine::FieldReader& r) { r("_textureRLEAsset", _textureRLEAsset); }

}  // namespace Pigmo::Minigames::Coloring
