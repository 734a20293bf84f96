#pragma once
// The start-up showcase until the game's menus exist: one scene per demo picture, each showing the
// picture's regions filled with a child's palette under its outline; after a few seconds it moves on
// to the next picture, so a headless run writes one screenshot per picture and prints its route.

namespace Pigmo::App {

inline constexpr const char* kDemoFirstScene = "Scenes/Boot";

void RegisterDemoGallery();

}  // namespace Pigmo::App
