/*
 * Reads the fields that the two variants add to an applique level and registers both classes under
 * the type names used in level files.
 */
#include "applique/variants/VariantConfigs.h"

namespace Pigmo::Minigames::AppliqueColoring {

// Keeps the order of the terms, so a sound's index equals its term's index.
std::vector<Controllers::Audio::AudioConfigPtr> AppliqueColoringNumberLevelConfig::GetNumberAudioConfigs() const {
    std::vector<Controllers::Audio::AudioConfigPtr> out;
    out.reserve(_numberStrings.size());
    for (const auto& term : _numberStrings) out.push_back(LocalizedAudio(term));
    return out;
}

// The base level's fields are read first, from the same reader.
void AppliqueColoringNumberLevelConfig::Read(Engine::FieldReader& r) {
    AppliqueColoringLevelConfig::Read(r);
    r("_numbersTemplate", _numbersTemplate)("_numberStrings", _numberStrings);
}

void AppliqueColoringShapeLevelConfig::Read(Engine::FieldReader& r) {
    AppliqueColoringLevelConfig::Read(r);
    r("_shapesTemplate", _shapesTemplate);
}

void RegisterAppliqueVariantAssetTypes() {
    Engine::ConfigRegistry::Register<AppliqueColoringNumberLevelConfig>("AppliqueColoringNumberLevelConfig");
    Engine::ConfigRegistry::Register<AppliqueColoringShapeLevelConfig>("AppliqueColoringShapeLevelConfig");
}

}  // namespace Pigmo::Minigames::AppliqueColoring
