#pragma once
// The finish's fireworks: bursts of stars and sparkles spread over the whole screen in bright
// colours, each a particle system that bursts once when its object is activated. A minigame's
// scenario shows them one after another with the firework sound, then the finish sound. The
// bursts are built inactive; the camera shows them above the picture and under the UI.

#include <vector>

#include "engine/scene/GameObject.h"

namespace Pigmo::UI::Effects {

// `count` bursts (at least one) placed across a view of `halfWidth` by `halfHeight` world units
// around the origin, each with a trail of falling sparkles.
std::vector<Engine::GameObject*> BuildCelebration(int count = 7, float halfWidth = 8.5f, float halfHeight = 4.6f);

}  // namespace Pigmo::UI::Effects
