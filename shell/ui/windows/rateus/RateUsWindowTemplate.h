#pragma once
// Builds the rate-us window for a scene (inside a build scope): the question, "Rate it",
// "Not now" and the close button, offered every second request, with the store pages set.

#include "engine/scene/Transform.h"
#include "shell/ui/windows/rateus/RateUsWindow.h"

namespace Pigmo::UI::Windows::RateUs {

RateUsWindow* BuildRateUsWindow(Engine::Transform* parent);

}  // namespace Pigmo::UI::Windows::RateUs
