#pragma once
// The rewards scene's sounds. The scene plays CorrectSound and WrongSound; the others are kept
// for the designers. Read from {"type": "RewardsAudioConfig", "_showSound": {"ref": ...}, ...}.

#include <memory>

#include "engine/assets/ConfigReader.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Minigames::Rewards {

class RewardsAudioConfig : public Engine::Asset {
public:
    using Sound = std::shared_ptr<Tavo::Audio::AudioConfig>;
    Sound _showSound, _collectSound, _puzzlePartFlySound, _puzzlePutSound, _correctSound, _wrongSound;

    const Sound& ShowSound() const { return _showSound; }
    const Sound& CollectSound() const { return _collectSound; }
    const Sound& PuzzlePartFlySound() const { return _puzzlePartFlySound; }
    const Sound& PuzzlePutSound() const { return _puzzlePutSound; }
    const Sound& CorrectSound() const { return _correctSound; }
    const Sound& WrongSound() const { return _wrongSound; }

    void Read(Engine::FieldReader& r) {
        r("_showSound", _showSound)("_collectSound", _collectSound)(
            "_puzzlePartFlySound", _puzzlePartFlySound)("_puzzlePutSound", _puzzlePutSound)(
            "_correctSound", _correctSound)("_wrongSound", _wrongSound);
    }
    static void RegisterAssetType();
};

}  // namespace Pigmo::Minigames::Rewards
