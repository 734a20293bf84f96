/*
 * Runs a scene tutorial through the injected controller. Each entry point checks for that
 * controller first and returns quietly without one, so Inject has to come before the rest. A
 * completed config refuses the start, while updates and the finish need a started tutorial.
 */
#include "shell/tutorials/TutorialBase.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::Tutorials {

void TutorialBase::Inject(Engine::DiContainer& container) {
    tutorialsController = container.TryResolve<Controllers::Tutorials::TutorialsControllerBase>();
    if (!tutorialsController)
        Engine::Log::Error("[TutorialBase] " + name() + ": no tutorials controller; the tutorial never runs",
                           this);
}

bool TutorialBase::IsTutorialCompleted() {
    return !tutorialsController || tutorialsController->IsTutorialCompleted(tutorialConfig);
}

void TutorialBase::StartTutorial() {
    if (IsTutorialCompleted()) return;
    tutorialsController->StartTutorial(tutorialConfig);
    OnStartTutorial();
    // Set after the hook, so OnStartTutorial still reads Running() as false.
    _running = true;
}

void TutorialBase::UpdateTutorialState() {
    if (!tutorialsController || !tutorialsController->IsTutorialStarted()) return;
    // The index grows before the hook, so the first update sees 1.
    ++_stateIndex;
    OnUpdateTutorialState();
}

void TutorialBase::FinishTutorial() {
    if (!tutorialsController || !tutorialsController->IsTutorialStarted()) return;
    tutorialsController->FinishTutorial();
    OnFinishTutorial();
    _running = false;
}

}  // namespace Pigmo::Tutorials
