/*
 * Reads the four scene references from a configuration; the key strings must match the field names
 * stored there.
 */
#include "shell/loading/ScenesConfig.h"

#include "engine/assets/ConfigReader.h"

namespace Pigmo::Configs::Common {

void ScenesConfig::Read(Engine::FieldReader& r) {
    r("_menuSceneReference", _menuSceneReference)("_collectionsSceneReference", _collectionsSceneReference);
    r("_debuggingSceneReference", _debuggingSceneReference)("_rewardsSceneReference", _rewardsSceneReference);
}

}  // namespace Pigmo::Configs::Common
