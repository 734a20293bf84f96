#pragma once
// The game's fixed scenes as a configuration asset ("ScenesConfig"): the main menu (where a
// minigame returns to), the collections, debugging and rewards scenes. Designer fields keep
// their designer names.

#include "engine/assets/Asset.h"

namespace Engine {
class FieldReader;
}

namespace Pigmo::Configs::Common {

class ScenesConfig : public Engine::Asset {
public:
    Engine::AssetRef _menuSceneReference;
    Engine::AssetRef _collectionsSceneReference;
    Engine::AssetRef _debuggingSceneReference;
    Engine::AssetRef _rewardsSceneReference;

    const Engine::AssetRef& MenuSceneReference() const { return _menuSceneReference; }
    const Engine::AssetRef& CollectionsSceneReference() const { return _collectionsSceneReference; }
    const Engine::AssetRef& DebuggingSceneReference() const { return _debuggingSceneReference; }
    const Engine::AssetRef& RewardsSceneReference() const { return _rewardsSceneReference; }

    void Read(Engine::FieldReader& r);
};

}  // namespace Pigmo::Configs::Common
