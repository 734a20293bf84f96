#pragma once
// Builds the parental gate window (inside a build scope): a title, the question, a grid of number
// buttons each bound to SelectNumber with its own label, and a close button in the frame's corner.

#include "engine/scene/Transform.h"
#include "shell/ui/windows/parental/ParentalWindow.h"

namespace Pigmo::UI::Windows::Parental {

constexpr int kDefaultGateButtons = 12;

ParentalWindow* BuildParentalWindow(Engine::Transform* parent, int buttonCount = kDefaultGateButtons);

}  // namespace Pigmo::UI::Windows::Parental
