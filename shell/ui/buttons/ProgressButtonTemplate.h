#pragma once
// Builds a progress button (inside a build scope): a round frame, the radial fill that shows the
// progress, a tick, the pulsation on the button's object, and a burst of dots as its particles.
// The scenario sets the hint hand and the win sound.

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::UI::Buttons {

ProgressButton* BuildProgressButton(Engine::Transform* parent, Engine::Vector2 position, float size = 220);

}  // namespace Pigmo::UI::Buttons
