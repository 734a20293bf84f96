#pragma once
// Builds the app-wide window controllers under the app object (inside its build scope): the
// windows controller with the shared message, waiting and no-internet windows, and the parental
// controller with its gate, listed for the phones and for the Linux desktop so that a grown-up
// check guards the same actions here. Windows play the "audio/WindowShow" sound when it loads.

#include "engine/scene/Transform.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/controllers/windows/WindowsController.h"

namespace Pigmo::UI::Windows {

Controllers::Windows::WindowsController* BuildWindowsController(Engine::Transform* appRoot);
Controllers::Parental::ParentalController* BuildParentalController(Engine::Transform* appRoot);

// The window show sound, or null when audio content is not registered or missing.
std::shared_ptr<const Tavo::Audio::AudioConfig> WindowShowSound();

}  // namespace Pigmo::UI::Windows
