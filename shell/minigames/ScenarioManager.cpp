/*
 * Ties a minigame run to its configuration and to the scene's tutorial controller, which may be
 * absent. Initialising stores the configuration and hands the tutorial a way to look it up; the
 * level index is then chosen on first request and kept until the scenario finishes.
 */
#include "shell/minigames/ScenarioManager.h"

#include "engine/core/Random.h"
#include "engine/di/DiContainer.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames {

void ScenarioManager::Inject(Engine::DiContainer& c) {
    tutorialController = c.TryResolve<Tutorials::Minigames::MinigameTutorialController>();
}

void ScenarioManager::InitializeScenario(std::shared_ptr<Configs::Minigames::MinigameConfig> config) {
    minigameConfig = std::move(config);
    if (!tutorialController) return;
    // The tutorial is the launched minigame's (a random slot's drawn one).
    std::weak_ptr<Configs::Minigames::MinigameConfig> launched = minigameConfig;
    // The stored callback holds a weak pointer, so it does not keep the minigame alive. It is set
    // before Initialize so the source is already in place there.
    tutorialController->SetTutorialConfigSource([launched]() -> Configs::Tutorials::TutorialConfigPtr {
        auto config = launched.lock();
        auto info = config ? config->GetMinigameInfoConfig() : nullptr;
        return info ? info->TutorialConfig() : nullptr;
    });
    tutorialController->Initialize();
}

void ScenarioManager::FinishScenario() {
    // Cleared before the event, so a listener that asks for a level gets a fresh choice.
    currentLevelIndex = -1;
    OnFinished.Raise();
}

int ScenarioManager::GetCurrentLevelIndex() {
    if (currentLevelIndex != -1) return currentLevelIndex;
    int count = minigameConfig ? int(minigameConfig->LevelsReferences().size()) : 0;
    currentLevelIndex = minigameConfig && minigameConfig->RandomLevel() ? Engine::Random::Range(0, count) : 0;
    return currentLevelIndex;
}

std::shared_ptr<Configs::Levels::LevelConfig> ScenarioManager::GetCurrentLevelConfig() {
    if (!minigameConfig) return nullptr;
    int i = GetCurrentLevelIndex();
    auto& levels = minigameConfig->LevelsReferences();
    // An empty list still yields index 0 without random choice; 0 >= 0 is caught here.
    if (i < 0 || i >= int(levels.size())) return nullptr;
    return levels[size_t(i)].assetAs<Configs::Levels::LevelConfig>();
}

}  // namespace Pigmo::Minigames
