/*
 * Advances the idle help timer frame by frame and lets a routine wait for tutorial steps that are
 * completed in order.
 */
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

#include "engine/app/App.h"

namespace Pigmo::Tutorials::Minigames {

void MinigameTutorialBase::Update() {
    if (!IsHelpTimerStarted || IsHelpPaused) return;
    helpTimer += Engine::App::Current().time().deltaTime;
    if (helpTimer < timeToShowHelp) return;
    ShowHelp();
    IsHelpTimerStarted = false;
    helpTimer = 0;
}

void MinigameTutorialBase::CompleteTutorialStep(int32_t index) {
    // A repeated index, or one that arrives while nothing waits, changes nothing, and the current
    // step can still be completed later.
    if (!_tutorialStepCompletionSource || index != _stepIndex) return;
    // The index moves on first, so a routine that resumes during the completion already sees the
    // next step.
    ++_stepIndex;
    Tavo::Core::Asyncs::PromiseCompletionSource<>::SafeCompleteAndNull(_tutorialStepCompletionSource);
}

Tavo::Core::Asyncs::Promise<> MinigameTutorialBase::WaitStep() {
    _tutorialStepCompletionSource = Tavo::Core::Asyncs::PromiseCompletionSource<>::Create();
    return _tutorialStepCompletionSource.promise();
}

}  // namespace Pigmo::Tutorials::Minigames
