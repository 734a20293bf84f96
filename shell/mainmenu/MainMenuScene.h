#pragma once
// "Scenes/MainMenu": drifting clouds over the sky, seasonal snow, the buttons of the sections that
// can be played (a section's button appears once its scene exists), the collections button once
// that scene exists, the cross-promotion button and window, and the menu music.

namespace Pigmo::MainMenu {

inline constexpr const char* kMainMenuScene = "Scenes/MainMenu";

void RegisterMainMenuScene();

}  // namespace Pigmo::MainMenu
