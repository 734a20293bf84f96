#pragma once
// A debug-only button that finishes the running minigame at once (bookkeeping, save and the
// reward flow run as after a real finish). Designer field: _minigameManager; left empty, the
// scene's minigame manager is found when the button is tapped.

#include "engine/core/Object.h"
#include "shell/debugging/DebuggingObject.h"
#include "shell/minigames/MinigameManager.h"

namespace Pigmo::Debugging {

class MinigameFinisher : public DebuggingObject {
public:
    Engine::Ref<Pigmo::Minigames::MinigameManager> _minigameManager;

    void HandleButtonClicking();

protected:
    void OnCreated() override;
};

}  // namespace Pigmo::Debugging
