#pragma once
// Drives a minigame scene's tutorial for its scenario (the scene installer binds it). A tutorial
// is available when minigameTutorial is set and its config is not completed; the config is the
// launched minigame's, handed in by whoever knows it (SetTutorialConfigSource: the minigames flow
// reads it from the launched minigame). Without a config the tutorial counts as completed, so
// nothing starts. Designer field: minigameTutorial (may be none).

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "shell/controllers/tutorials/TutorialsControllerBase.h"
#include "shell/tutorials/TutorialConfig.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Tutorials::Minigames {

class MinigameTutorialController : public Engine::Component {
public:
    using ConfigSource = std::function<Configs::Tutorials::TutorialConfigPtr()>;

    Engine::Ref<MinigameTutorialBase> minigameTutorial;

    void Inject(Engine::DiContainer& container) override;
    void SetTutorialConfigSource(ConfigSource source) { _configSource = std::move(source); }
    Configs::Tutorials::TutorialConfigPtr TutorialConfig() const {
        return _configSource ? _configSource() : nullptr;
    }

    virtual void Initialize();
    virtual void InitializeHelp();
    virtual void SetMinigameTutorialArgs(ITutorialArgs* args);
    virtual void StartTutorial();
    virtual bool UpdateTutorialState();
    virtual void CompleteTutorialStep(int32_t index);
    void FinishTutorial();
    bool IsTutorialCompleted();

    void StartHelpTimer();
    void StopHelpTimer();
    void PauseHelpTimer();
    void ResumeHelpTimer();

private:
    bool IsAvailable() { return minigameTutorial && !IsTutorialCompleted(); }
    bool IsStarted() const { return tutorialsController && tutorialsController->IsTutorialStarted(); }

    Controllers::Tutorials::TutorialsControllerBase* tutorialsController = nullptr;
    ConfigSource _configSource;
};

}  // namespace Pigmo::Tutorials::Minigames
