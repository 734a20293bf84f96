#pragma once
// Free coloring's configuration assets: the level ({"type": "StaticColoringLevelConfig",
// "_textureRLEAsset": {"ref": ...}}, nothing beyond the coloring level) and the five sounds of
// the minigame ({"type": "StaticColoringAudioConfig", "_trashCanSound": {"ref": ...}, ...}).

#include <memory>

#include "coloring/painter/ColoringLevelConfig.h"
#include "engine/assets/ConfigReader.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::StaticColoring {

class StaticColoringLevelConfig : public Coloring::ColoringLevelConfig {};

class StaticColoringAudioConfig : public Engine::Asset {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _trashCanSound, _trashCanConfirmSound, _undoSound, _finishSound,
        _fireworkSound;

    Controllers::Audio::AudioConfigPtr TrashCanSound() const { return _trashCanSound; }
    Controllers::Audio::AudioConfigPtr TrashCanConfirmSound() const { return _trashCanConfirmSound; }
    Controllers::Audio::AudioConfigPtr UndoSound() const { return _undoSound; }
    Controllers::Audio::AudioConfigPtr FinishSound() const { return _finishSound; }
    Controllers::Audio::AudioConfigPtr FireworkSound() const { return _fireworkSound; }
    void Read(Engine::FieldReader& r);
};

void RegisterStaticColoringAssetTypes();

}  // namespace Pigmo::Minigames::StaticColoring
