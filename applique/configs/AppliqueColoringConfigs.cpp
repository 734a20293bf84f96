/*
 * Reads the two applique config types from named fields, registers them, and turns a localization
 * term into a sound. The spoken line is kept as a term and looked up on each request, so it
 * follows the current language.
 */
#include "applique/configs/AppliqueColoringConfigs.h"

#include "engine/assets/AssetSystem.h"
#include "engine/localization/LocalizationManager.h"

namespace Pigmo::Minigames::AppliqueColoring {

// The lookup takes two hops: the term gives an address through the current translation, and the
// address gives the AudioConfig. An empty term, a missing translation or an empty one returns null
// before anything is loaded.
Controllers::Audio::AudioConfigPtr LocalizedAudio(const std::string& term) {
    if (term.empty()) return nullptr;
    auto address = Engine::Localization::LocalizationManager::Current().TryGetTranslation(term);
    if (!address || address->empty()) return nullptr;
    return Engine::Resources::Load<Tavo::Audio::AudioConfig>(*address);
}

Controllers::Audio::AudioConfigPtr AppliqueColoringLevelConfig::GetMainAudio() const {
    return LocalizedAudio(_mainAudioConfig);
}

void AppliqueColoringLevelConfig::Read(Engine::FieldReader& r) {
    ColoringLevelConfig::Read(r);
    r("_writeTemplate", _writeTemplate)("_tutorialTemplate", _tutorialTemplate)(
        "_mainAudioConfig", _mainAudioConfig)("_skipList", _skipList);
}

void AppliqueColoringAudioConfig::Read(Engine::FieldReader& r) {
    r("_drawToolSound", _drawToolSound)("_tabButtonSound", _tabButtonSound)(
        "_paletteButtonSound", _paletteButtonSound)("_placeItemSound", _placeItemSound)(
        "_removeItemSound", _removeItemSound)("_finishSound", _finishSound)("_fireworkSound", _fireworkSound);
}

void RegisterAppliqueColoringAssetTypes() {
    Engine::ConfigRegistry::Register<AppliqueColoringLevelConfig>("AppliqueColoringLevelConfig");
    Engine::ConfigRegistry::Register<AppliqueColoringAudioConfig>("AppliqueColoringAudioConfig");
}

}  // namespace Pigmo::Minigames::AppliqueColoring
