#pragma once
// The level configurations of the two applique variants:
//   {"type": "AppliqueColoringNumberLevelConfig", ...the applique level...,
//    "_numbersTemplate": {"ref": "Templates/Applique/Numbers/3"},
//    "_numberStrings": ["Applique/Number/1", "Applique/Number/2", ...]}
//   {"type": "AppliqueColoringShapeLevelConfig", ..., "_shapesTemplate": {"ref": ...}}
// A number level's spoken numbers (entry k says k + 1) are terms resolving to sounds.

#include <memory>
#include <string>
#include <vector>

#include "applique/configs/AppliqueColoringConfigs.h"

namespace Pigmo::Minigames::AppliqueColoring {

class AppliqueColoringNumberLevelConfig : public AppliqueColoringLevelConfig {
public:
    std::shared_ptr<Engine::TemplateAsset> _numbersTemplate;
    std::vector<std::string> _numberStrings;

    const std::shared_ptr<Engine::TemplateAsset>& NumbersTemplate() const { return _numbersTemplate; }
    const std::vector<std::string>& NumberStrings() const { return _numberStrings; }
    // One entry per term, none where a term resolves to nothing.
    std::vector<Controllers::Audio::AudioConfigPtr> GetNumberAudioConfigs() const;
    void Read(Engine::FieldReader& r);
};

class AppliqueColoringShapeLevelConfig : public AppliqueColoringLevelConfig {
public:
    std::shared_ptr<Engine::TemplateAsset> _shapesTemplate;

    const std::shared_ptr<Engine::TemplateAsset>& ShapesTemplate() const { return _shapesTemplate; }
    void Read(Engine::FieldReader& r);
};

void RegisterAppliqueVariantAssetTypes();

}  // namespace Pigmo::Minigames::AppliqueColoring
