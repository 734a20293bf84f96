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

}  // namespace Pigmo::Tutorials::Minigames
