/*
 * Stands between a minigame and its tutorial, so the minigame can make these calls whether or not
 * a tutorial exists. Starting involves both the shared tutorialsController and minigameTutorial,
 * and finishing goes to the shared controller alone. Steps, help and timers go to minigameTutorial
 * and do nothing when it is null.
 */
#include "shell/tutorials/MinigameTutorialController.h"

#include "engine/di/DiContainer.h"

namespace Pigmo::Tutorials::Minigames {

void MinigameTutorialController::Inject(Engine::DiContainer& container) {
    tutorialsController = container.TryResolve<Controllers::Tutorials::TutorialsControllerBase>();
}

bool MinigameTutorialController::IsTutorialCompleted() {
    // With no controller resolved the tutorial counts as completed, so nobody waits for one that
    // cannot run.
    return !tutorialsController || tutorialsController->IsTutorialCompleted(TutorialConfig());
}

void MinigameTutorialController::Initialize() {
    if (IsAvailable()) minigameTutorial->Initialize();
}

void MinigameTutorialController::InitializeHelp() {
    if (minigameTutorial) minigameTutorial->InitializeHelp();
}

void MinigameTutorialController::SetMinigameTutorialArgs(ITutorialArgs* args) {
    if (minigameTutorial) minigameTutorial->SetTutorialArgs(args);
}

void MinigameTutorialController::StartTutorial() {
    // A repeated call while the tutorial runs does nothing, so its steps are not restarted.
    if (!IsAvailable() || IsStarted()) return;
    tutorialsController->StartTutorial(TutorialConfig());
    minigameTutorial->StartTutorial();
}

bool MinigameTutorialController::UpdateTutorialState() {
    // False tells the caller that no tutorial took this update.
    if (!IsStarted() || !minigameTutorial) return false;
    minigameTutorial->UpdateTutorialState();
    return true;
}

void MinigameTutorialController::FinishTutorial() {
    if (IsAvailable()) tutorialsController->FinishTutorial();
}

void MinigameTutorialController::CompleteTutorialStep(int32_t index) {
    if (IsStarted() && minigameTutorial) minigameTutorial->CompleteTutorialStep(index);
}

// Unlike the steps, the help timers work without a started tutorial.
void MinigameTutorialController::StartHelpTimer() {
    if (minigameTutorial) minigameTutorial->StartHelpTimer();
}
void MinigameTutorialController::StopHelpTimer() {
    if (minigameTutorial) minigameTutorial->StopHelpTimer();
}
void MinigameTutorialController::PauseHelpTimer() {
    if (minigameTutorial) minigameTutorial->PauseHelpTimer();
}
void MinigameTutorialController::ResumeHelpTimer() {
    if (minigameTutorial) minigameTutorial->ResumeHelpTimer();
}

}  // namespace Pigmo::Tutorials::Minigames
