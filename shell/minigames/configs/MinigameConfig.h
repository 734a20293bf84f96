#pragma once
// One minigame: its levels (loaded on demand), its scene and tutorial, and whether a level is
// picked at random. A random slot draws one of several minigames each time it is launched and
// answers for the drawn one. A minigame's ToString is its id in analytics events.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigReader.h"
#include "shell/tutorials/TutorialConfig.h"

namespace Pigmo::Configs::Minigames {

class MinigameInfoConfig : public Engine::Asset {
public:
    Engine::AssetRef sceneReference;
    std::shared_ptr<Configs::Tutorials::TutorialConfig> tutorialConfig;

    const Engine::AssetRef& SceneReference() const { return sceneReference; }
    Configs::Tutorials::TutorialConfigPtr TutorialConfig() const { return tutorialConfig; }
    void Read(Engine::FieldReader& r) {
        r("sceneReference", sceneReference)("tutorialConfig", tutorialConfig);
    }
};

class MinigameConfig : public Engine::Asset {
public:
    std::vector<Engine::AssetRef> levelsReferences;
    std::shared_ptr<MinigameInfoConfig> minigameInfoConfig;
    bool randomLevel = false;

    virtual const std::vector<Engine::AssetRef>& LevelsReferences() const { return levelsReferences; }
    virtual std::shared_ptr<MinigameInfoConfig> GetMinigameInfoConfig() const { return minigameInfoConfig; }
    virtual bool RandomLevel() const { return randomLevel; }
    virtual void Initialize() {}

    virtual void Read(Engine::FieldReader& r) {
        r("levelsReferences", levelsReferences)("minigameInfoConfig", minigameInfoConfig)("randomLevel",
                                                                                          randomLevel);
    }
};

class RandomMinigameConfig : public MinigameConfig {
public:
    std::vector<std::shared_ptr<MinigameConfig>> minigameConfigs;
    std::shared_ptr<MinigameConfig> currentMinigameConfig;

    // Draws the current minigame; none for an empty list.
    void Initialize() override;
    const std::vector<Engine::AssetRef>& LevelsReferences() const override;
    std::shared_ptr<MinigameInfoConfig> GetMinigameInfoConfig() const override;
    std::string ToString() const override;

    void Read(Engine::FieldReader& r) override {
        MinigameConfig::Read(r);
        r("minigameConfigs", minigameConfigs);
    }
};

}  // namespace Pigmo::Configs::Minigames
