/*
 * Implements how a block steps through its minigames and how a random slot stands in for the one
 * it drew. Launching a minigame in a block makes it current and initialises it, which is when a
 * random slot draws; until then the slot has no levels and no info. The next minigame is found
 * from the position of the current one.
 */
#include "core/collections/ListExtension.h"
#include "shell/minigames/configs/LevelConfig.h"
#include "shell/minigames/configs/MinigamesBlockConfig.h"

namespace Pigmo::Configs::Minigames {

void RandomMinigameConfig::Initialize() {
    currentMinigameConfig = Tavo::Core::Collections::ListExtension::GetRandom(minigameConfigs);
}

const std::vector<Engine::AssetRef>& RandomMinigameConfig::LevelsReferences() const {
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::vector<Engine::AssetRef> none;
    return currentMinigameConfig ? currentMinigameConfig->LevelsReferences() : none;
}

std::shared_ptr<MinigameInfoConfig> RandomMinigameConfig::GetMinigameInfoConfig() const {
    return currentMinigameConfig ? currentMinigameConfig->GetMinigameInfoConfig() : nullptr;
}

std::string RandomMinigameConfig::ToString() const {
    // Before a draw the slot answers with its own asset name.
    return currentMinigameConfig ? currentMinigameConfig->name() : name();
}

void MinigamesBlockConfig::LaunchMinigame(std::shared_ptr<MinigameConfig> minigame) {
    // The slot itself becomes current, not the minigame it drew, so the index search still finds
    // it in the list. Passing null clears the current minigame.
    currentMinigame = std::move(minigame);
    if (currentMinigame) currentMinigame->Initialize();
}

std::shared_ptr<MinigameConfig> MinigamesBlockConfig::GetFirstMinigame(
    Controllers::Minigames::MinigameLaunchingParams) const {
    return minigames.empty() ? nullptr : minigames.front();
}

std::shared_ptr<MinigameConfig> MinigamesBlockConfig::GetNextMinigame(
    Controllers::Minigames::MinigameLaunchingParams) const {
    int i = GetCurrentMinigameIndex();
    // With three minigames, index 1 gives 2 and index 2 gives none, as 2 + 1 >= 3. An index of -1
    // has to be refused too, or it would lead to the first minigame.
    if (i < 0 || i + 1 >= MinigamesCount()) return nullptr;
    return minigames[size_t(i + 1)];
}

int MinigamesBlockConfig::GetCurrentMinigameIndex() const {
    if (!currentMinigame) return -1;
    // Compares pointers, not ids or contents; a minigame outside this block's list gives -1.
    for (size_t i = 0; i < minigames.size(); ++i)
        if (minigames[i] == currentMinigame) return int(i);
    return -1;
}

void MinigamesBlockConfig::Read(Engine::FieldReader& r) {
    r("id", id)("giveRewardAfterCompletion", giveRewardAfterCompletion)("afterCompletion", afterCompletion);
    r("nextMinigame", nextMinigame)("infoConfig", infoConfig)("minigames", minigames);
}

void RegisterMinigameAssetTypes() {
    Engine::ConfigRegistry::Register<MinigameInfoConfig>("MinigameInfoConfig");
    Engine::ConfigRegistry::Register<MinigameConfig>("MinigameConfig");
    Engine::ConfigRegistry::Register<RandomMinigameConfig>("RandomMinigameConfig");
    Engine::ConfigRegistry::Register<MinigamesBlockInfoConfig>("MinigamesBlockInfoConfig");
    Engine::ConfigRegistry::Register<MinigamesBlockConfig>("MinigamesBlockConfig");
    Engine::ConfigRegistry::Register<MinigamesBlocksCollectionConfig>("MinigamesBlocksCollectionConfig");
    Engine::ConfigRegistry::Register<Levels::LevelConfig>("LevelConfig");
    Engine::ConfigRegistry::Register<Tasks::TaskConfig>("TaskConfig");
}

}  // namespace Pigmo::Configs::Minigames
