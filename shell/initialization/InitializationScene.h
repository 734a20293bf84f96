#pragma once
// "Scenes/Initialization", the scene the game starts in: the splash, the three introduction
// pages over their background, and the continue button. Its controller goes on to the main menu.

namespace Pigmo::Initialization {

inline constexpr const char* kInitializationScene = "Scenes/Initialization";
inline constexpr const char* kMainMenuScene = "Scenes/MainMenu";

void RegisterInitializationScene();

}  // namespace Pigmo::Initialization
