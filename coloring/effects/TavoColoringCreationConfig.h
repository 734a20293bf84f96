#pragma once
// The settings of the offline import that turns PNG pictures into palette coloring pictures.
// A configuration asset {"type": "TavoColoringCreationConfig", ...}; the game itself never reads it.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/math/Color.h"

namespace Tavo::Fx::Sprites::Coloring {

class TavoColoringCreationConfig : public Engine::Asset {
public:
    static constexpr const char* kDefaultAssetName = "_ColoringCreationConfig";

    Engine::Color _contourColor{0, 0, 0, 1};
    int _downSampleRate = 2;
    int _expandAreas = 4;
    int _collapsePaletteEps = 16;
    int _majorColorLimit = 128;
    int _squareLimit = 16;
    float _alphaCutOff = 0.99f;
    std::string _importFolder = "ColoringSprites";
    std::string _importSearchPattern = "*.png";

    void Read(Engine::FieldReader& r) {
        r("_contourColor", _contourColor)("_downSampleRate", _downSampleRate)("_expandAreas", _expandAreas)(
            "_collapsePaletteEps", _collapsePaletteEps)("_majorColorLimit", _majorColorLimit)(
            "_squareLimit", _squareLimit)("_alphaCutOff", _alphaCutOff)("_importFolder", _importFolder)(
            "_importSearchPattern", _importSearchPattern);
    }
    static void RegisterAssetType() {
        Engine::ConfigRegistry::Register<TavoColoringCreationConfig>("TavoColoringCreationConfig");
    }
};

}  // namespace Tavo::Fx::Sprites::Coloring
