#pragma once
// Base of the minigames' tutorials, with an idle help timer: while started and not paused it adds
// each frame's game time; once it reaches timeToShowHelp it calls ShowHelp once and stops (a
// restart made inside ShowHelp is cleared too); the tutorial restarts it to offer help again.
// Designer field: timeToShowHelp. The steps of a tutorial routine come in order: it awaits
// WaitStep, and CompleteTutorialStep with the current step's index (only that one) ends the wait
// and moves on. MinigameTutorialStub teaches nothing.

#include <cstdint>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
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
    // Ends the wait for step `index` when it is the current one and a routine waits for it.
    virtual void CompleteTutorialStep(int32_t index);
    int StepIndex() const { return _stepIndex; }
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

protected:
    // The wait for the current step; a new call replaces an unfinished one.
    Tavo::Core::Asyncs::Promise<> WaitStep();

    int32_t _stepIndex = 0;
    Tavo::Core::Asyncs::PromiseCompletionSource<> _tutorialStepCompletionSource;
};

class MinigameTutorialStub : public MinigameTutorialBase {
public:
    void Initialize() override {}
    void StartTutorial() override {}
    void UpdateTutorialState() override {}
    void SetTutorialArgs(ITutorialArgs*) override {}
};

}  // namespace Pigmo::Tutorials::Minigames
