#pragma once
// Base of the minigames' tutorials, with an idle help timer: while started and not paused it adds
// each frame's game time; once it reaches timeToShowHelp it calls ShowHelp once and stops (a
// restart made inside ShowHelp is cleared too); the tutorial restarts it to offer help again.
// Designer field: timeToShowHelp. MinigameTutorialStub teaches nothing.

#include <cstdint>

#include "engine/scene/Component.h"
#include "shell/tutorials/minigames/ITutorialArgs.h"

namespace Pigmo::Tutorials::Minigames {

class MinigameTutorialBase : public Engine::Component {
public:
    static constexpr float kDefaultTimeToShowHelp = 5;
    float timeToShowHelp = kDefaultTimeToShowHelp;

    virtual void Initialize() = 0;
    virtual void InitializeHelp() {}
    virtual void StartTutorial() = 0;
    virtual void UpdateTutorialState() {}
    virtual void SetTutorialArgs(ITutorialArgs*) {}
    virtual void CompleteTutorialStep(int32_t) {}
    virtual void ShowHelp() {}

    void StartHelpTimer() { IsHelpTimerStarted = true; }
    void StopHelpTimer() {
        IsHelpTimerStarted = false;
        helpTimer = 0;
    }
    void PauseHelpTimer() { IsHelpPaused = true; }
    void ResumeHelpTimer() { IsHelpPaused = false; }
    void RestartHelpTimer() {
        helpTimer = 0;
        IsHelpTimerStarted = true;
    }

    void Update() override;

    float helpTimer = 0;
    bool IsHelpTimerStarted = false;
    bool IsHelpPaused = false;
};

class MinigameTutorialStub : public MinigameTutorialBase {
public:
    void Initialize() override {}
    void StartTutorial() override {}
    void UpdateTutorialState() override {}
    void SetTutorialArgs(ITutorialArgs*) override {}
};

}  // namespace Pigmo::Tutorials::Minigames
