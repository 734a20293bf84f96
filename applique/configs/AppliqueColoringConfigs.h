#pragma once
// The applique minigame's configuration assets. A level,
//   {"type": "AppliqueColoringLevelConfig", "_textureRLEAsset": {"ref": ...},
//    "_writeTemplate": {"ref": "Templates/Applique/Write/A"}, "_tutorialTemplate": {"ref": ...},
//    "_mainAudioConfig": "Applique/Letters/A", "_skipList": [0]}
// names the traced character, the path of the tutorial's paint hint, the localization term of its
// spoken line (the term's translation is the address of an AudioConfig) and the region codes
// (255 - region value) that cannot be painted. The sound set,
//   {"type": "AppliqueColoringAudioConfig", "_tabButtonSound": {"ref": ...}, ...},
// holds the seven sounds the scenario, the palettes and the tab bar play.

#include <memory>
#include <string>
#include <vector>

#include "coloring/painter/ColoringLevelConfig.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::AppliqueColoring {

class AppliqueColoringLevelConfig : public Coloring::ColoringLevelConfig {
public:
    std::shared_ptr<Engine::TemplateAsset> _writeTemplate;
    std::shared_ptr<Engine::TemplateAsset> _tutorialTemplate;
    std::string _mainAudioConfig;
    std::vector<int32_t> _skipList;

    const std::shared_ptr<Engine::TemplateAsset>& WriteTemplate() const { return _writeTemplate; }
    const std::shared_ptr<Engine::TemplateAsset>& TutorialTemplate() const { return _tutorialTemplate; }
    const std::vector<int32_t>& SkipList() const { return _skipList; }
    // The spoken line in the current language; none when the term has no translation or its
    // sound cannot be loaded (logged once by the asset system).
    Controllers::Audio::AudioConfigPtr GetMainAudio() const;
    void Read(Engine::FieldReader& r);
};

// The sound a localization term names in the current language, or none.
Controllers::Audio::AudioConfigPtr LocalizedAudio(const std::string& term);

class AppliqueColoringAudioConfig : public Engine::Asset {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _drawToolSound, _tabButtonSound, _paletteButtonSound, _placeItemSound,
        _removeItemSound, _finishSound, _fireworkSound;

    Controllers::Audio::AudioConfigPtr DrawToolSound() const { return _drawToolSound; }
    Controllers::Audio::AudioConfigPtr TabButtonSound() const { return _tabButtonSound; }
    Controllers::Audio::AudioConfigPtr PaletteButtonSound() const { return _paletteButtonSound; }
    Controllers::Audio::AudioConfigPtr PlaceItemSound() const { return _placeItemSound; }
    Controllers::Audio::AudioConfigPtr RemoveItemSound() const { return _removeItemSound; }
    Controllers::Audio::AudioConfigPtr FinishSound() const { return _finishSound; }
    Controllers::Audio::AudioConfigPtr FireworkSound() const { return _fireworkSound; }
    void Read(Engine::FieldReader& r);
};

void RegisterAppliqueColoringAssetTypes();

}  // namespace Pigmo::Minigames::AppliqueColoring
