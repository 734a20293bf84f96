#pragma once
// Builds the settings window for a menu scene (inside a build scope): a title and close button,
// three tabs (General: the sound switch and the way to feedback; Language: English and Russian;
// About: the version), all texts localized. The menu's gear button calls TryShowSettingsWindow.
// Also the two-state buttons it is made of, for other windows.

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Transform.h"
#include "shell/ui/buttons/StatesButtonExtension.h"
#include "shell/ui/windows/settings/SettingsWindow.h"

namespace Pigmo::UI::Windows::Settings {

SettingsWindow* BuildSettingsWindow(Engine::Transform* parent,
                                    Controllers::Audio::MusicPlayer* musicPlayer = nullptr);

// A rounded two-state button showing `activeColor` or `inactiveColor` under a localized label.
Buttons::StatesButtonExtension* AddStatesTextButton(const std::string& name, Engine::Transform* parent,
                                                    Engine::Vector2 position, Engine::Vector2 size,
                                                    Engine::Color activeColor, Engine::Color inactiveColor,
                                                    const std::string& term, int fontSize);
// A switch: a green track with the knob on the right when on, a grey one with the knob on the left.
Buttons::StatesButtonExtension* AddSwitch(const std::string& name, Engine::Transform* parent,
                                          Engine::Vector2 position, Engine::Vector2 size);

}  // namespace Pigmo::UI::Windows::Settings
