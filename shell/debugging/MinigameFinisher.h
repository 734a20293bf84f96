#pragma once
// A debug-only button that finishes the running minigame at once (bookkeeping, save and the
// reward flow run as after a real finish). Designer field: _minigameManager; left empty, the
// scene's minigame manager is found when the button is tapped.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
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

// The "Finish" button a minigame scene carries under its canvas at `position` (reference units
// from the canvas centre), wired to `manager`. It shows only in a debug build.
MinigameFinisher* AddMinigameFinisher(Engine::Transform* canvas, Engine::Vector2 position,
                                      Pigmo::Minigames::MinigameManager* manager);

}  // namespace Pigmo::Debugging
