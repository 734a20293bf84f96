#pragma once
// Music coloring's configuration assets. A level is a coloring level with its instruments (entry
// i sounds for color i, or, in the alternative mode, the notes of a tune played one per color
// change), the template of its finish object and the mode:
// {"type": "MusicColoringLevelConfig", "_textureRLEAsset": {"ref": ...},
//  "_instrumentSoundsCollection": {"ref": ...}, "_finishTemplate": {"ref": "Templates/..."},
//  "_alternative": false}.
// The minigame's own sounds: {"type": "MusicColoringAudioConfig", "_selectColorSound": ..., ...}.

#include <memory>

#include "coloring/painter/ColoringLevelConfig.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "shell/configs/common/AudioConfigCollection.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::MusicColoring {

class MusicColoringLevelConfig : public Coloring::ColoringLevelConfig {
public:
    std::shared_ptr<Configs::Common::AudioConfigCollection> _instrumentSoundsCollection;
    std::shared_ptr<Engine::TemplateAsset> _finishTemplate;
    bool _alternative = false;

    const std::shared_ptr<Configs::Common::AudioConfigCollection>& InstrumentSounds() const {
        return _instrumentSoundsCollection;
    }
    const std::shared_ptr<Engine::TemplateAsset>& FinishTemplate() const { return _finishTemplate; }
    bool Alternative() const { return _alternative; }
    void Read(Engine::FieldReader& r);
};

class MusicColoringAudioConfig : public Engine::Asset {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _selectColorSound, _trashCanSound, _trashCanConfirmSound,
        _finishSound, _fireworkSound;

    Controllers::Audio::AudioConfigPtr SelectColorSound() const { return _selectColorSound; }
    Controllers::Audio::AudioConfigPtr TrashCanSound() const { return _trashCanSound; }
    Controllers::Audio::AudioConfigPtr TrashCanConfirmSound() const { return _trashCanConfirmSound; }
    Controllers::Audio::AudioConfigPtr FinishSound() const { return _finishSound; }
    Controllers::Audio::AudioConfigPtr FireworkSound() const { return _fireworkSound; }
    void Read(Engine::FieldReader& r);
};

void RegisterMusicColoringAssetTypes();

}  // namespace Pigmo::Minigames::MusicColoring
