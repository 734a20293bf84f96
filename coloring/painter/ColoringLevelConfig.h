#pragma once
// The level configuration every coloring minigame shares: the level's fill map. A configuration
// asset {"type": "ColoringLevelConfig", "_textureRLEAsset": {"ref": "coloring/fillmaps/Cat.json"}}.

#include <memory>

#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/assets/ConfigReader.h"
#include "shell/minigames/configs/LevelConfig.h"

namespace Pigmo::Minigames::Coloring {

class ColoringLevelConfig : public Configs::Levels::LevelConfig {
public:
    std::shared_ptr<TextureRLEAsset> _textureRLEAsset;

    const std::shared_ptr<TextureRLEAsset>& GetTextureRLEAsset() const { return _textureRLEAsset; }
    void Read(Engine::FieldReader& r);
};

}  // namespace Pigmo::Minigames::Coloring
