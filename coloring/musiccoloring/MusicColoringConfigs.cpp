/*
 * Lists the JSON fields of the two music coloring assets and registers both under the type names
 * their files carry.
 */
#include "coloring/musiccoloring/MusicColoringConfigs.h"

namespace Pigmo::Minigames::MusicColoring {

void MusicColoringLevelConfig::Read(Engine::FieldReader& r) {
    // The base class reads its own fields from the same reader, so a music level also keeps what
    // an ordinary coloring level has.
    ColoringLevelConfig::Read(r);
    r("_instrumentSoundsCollection", _instrumentSoundsCollection)("_finishTemplate", _finishTemplate)(
        "_alternative", _alternative);
}

void MusicColoringAudioConfig::Read(Engine::FieldReader& r) {
    r("_selectColorSound", _selectColorSound)("_trashCanSound", _trashCanSound)(
        "_trashCanConfirmSound", _trashCanConfirmSound)("_finishSound", _finishSound)("_fireworkSound",
                                                                                      _fireworkSound);
}

// Needed before any asset of these types is loaded by its "type" name.
void RegisterMusicColoringAssetTypes() {
    Engine::ConfigRegistry::Register<MusicColoringLevelConfig>("MusicColoringLevelConfig");
    Engine::ConfigRegistry::Register<MusicColoringAudioConfig>("MusicColoringAudioConfig");
}

}  // namespace Pigmo::Minigames::MusicColoring
