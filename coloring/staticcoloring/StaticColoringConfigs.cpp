/*
 * Binds the audio asset's field names to its five sound references and registers both
 * configuration types by name, which has to happen before an asset of either type is loaded.
 */
#include "coloring/staticcoloring/StaticColoringConfigs.h"

namespace Pigmo::Minigames::StaticColoring {

void StaticColoringAudioConfig::Read(Engine::FieldReader& r) {
    r("_trashCanSound", _trashCanSound)("_trashCanConfirmSound", _trashCanConfirmSound)(
        "_undoSound", _undoSound)("_finishSound", _finishSound)("_fireworkSound", _fireworkSound);
}

void RegisterStaticColoringAssetTypes() {
    Engine::ConfigRegistry::Register<StaticColoringLevelConfig>("StaticColoringLevelConfig");
    Engine::ConfigRegistry::Register<StaticColoringAudioConfig>("StaticColoringAudioConfig");
}

}  // namespace Pigmo::Minigames::StaticColoring
