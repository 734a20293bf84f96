#pragma once
// A level of the game: a block of minigames played in order, with a reward flag and the rule for
// what follows the last one; its menu and loading screen; and the designers' list of blocks.
// `currentMinigame` is run-time state of the loaded block.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigReader.h"
#include "shell/loading/LoadingScreenType.h"
#include "shell/minigames/configs/MinigameConfig.h"

namespace Pigmo::Controllers::Minigames {
// What a launch passes on to the block's choice of minigame; empty.
struct MinigameLaunchingParams {};
}  // namespace Pigmo::Controllers::Minigames

namespace Pigmo::Configs::Utils::IndexGenerator {
class IIndexable {
public:
    virtual ~IIndexable() = default;
    virtual std::string GetId() const = 0;
};
class IIndexablesCollection {
public:
    virtual ~IIndexablesCollection() = default;
};
}  // namespace Pigmo::Configs::Utils::IndexGenerator

namespace Pigmo::Configs::Minigames {

// Stored as an integer; other values survive reading and mean "do nothing".
enum class AfterCompletionScenario : int32_t { LoadMenu = 0, LaunchNext = 1, Restart = 2 };

class MinigamesBlockInfoConfig : public Engine::Asset {
public:
    bool returnToMainMenu = true;
    Engine::AssetRef menuSceneReference;
    UI::LoadingScreens::LoadingScreenType loadingScreenType = UI::LoadingScreens::LoadingScreenType::Default;

    bool ReturnToMainMenu() const { return returnToMainMenu; }
    const Engine::AssetRef& MenuSceneReference() const { return menuSceneReference; }
    UI::LoadingScreens::LoadingScreenType LoadingScreenType() const { return loadingScreenType; }
    void Read(Engine::FieldReader& r) {
        r("returnToMainMenu", returnToMainMenu)("menuSceneReference", menuSceneReference)("loadingScreenType",
                                                                                          loadingScreenType);
    }
};

class MinigamesBlockConfig : public Engine::Asset, public Utils::IndexGenerator::IIndexable {
public:
    std::string id;
    bool giveRewardAfterCompletion = true;
    AfterCompletionScenario afterCompletion = AfterCompletionScenario::LoadMenu;
    Engine::AssetRef nextMinigame;
    std::shared_ptr<MinigamesBlockInfoConfig> infoConfig;
    std::vector<std::shared_ptr<MinigameConfig>> minigames;
    std::shared_ptr<MinigameConfig> currentMinigame;

    bool GiveRewardAfterCompletion() const { return giveRewardAfterCompletion; }
    AfterCompletionScenario AfterCompletion() const { return afterCompletion; }
    const Engine::AssetRef& NextMinigame() const { return nextMinigame; }
    const std::shared_ptr<MinigamesBlockInfoConfig>& InfoConfig() const { return infoConfig; }
    int MinigamesCount() const { return int(minigames.size()); }
    bool IsLaunched() const { return currentMinigame != nullptr; }
    bool LaunchNextMinigameAfterCompletion() const {
        return afterCompletion == AfterCompletionScenario::LaunchNext;
    }
    bool IsLast() const { return GetCurrentMinigameIndex() + 1 == MinigamesCount(); }

    std::string GetId() const override { return id; }
    virtual void LaunchMinigame(std::shared_ptr<MinigameConfig> minigame);
    // None for an empty block.
    virtual std::shared_ptr<MinigameConfig> GetFirstMinigame(
        Controllers::Minigames::MinigameLaunchingParams = {}) const;
    // None when the current one is the last (or none is current).
    virtual std::shared_ptr<MinigameConfig> GetNextMinigame(
        Controllers::Minigames::MinigameLaunchingParams = {}) const;
    virtual std::shared_ptr<MinigameConfig> GetCurrentMinigame() const { return currentMinigame; }
    virtual int GetCurrentMinigameIndex() const;
    bool CheckMinigamesCount() const { return !minigames.empty(); }

    void Read(Engine::FieldReader& r);
};

class MinigamesBlocksCollectionConfig : public Engine::Asset,
                                        public Utils::IndexGenerator::IIndexablesCollection {
public:
    std::vector<std::shared_ptr<MinigamesBlockConfig>> _minigamesBlocks;
    void Read(Engine::FieldReader& r) { r("_minigamesBlocks", _minigamesBlocks); }
};

void RegisterMinigameAssetTypes();

}  // namespace Pigmo::Configs::Minigames
