#pragma once
// Small scenes that show the engine layer working on its own: "Scenes/EngineTest" (sprites,
// meshes, masks, outlines) and "Scenes/UiTest" (a button whose taps a label counts, Latin and
// Cyrillic text, an input field). Used by the window, click and screenshot checks.

namespace Pigmo::App {

inline constexpr const char* kEngineTestScene = "Scenes/EngineTest";
inline constexpr const char* kUiTestScene = "Scenes/UiTest";
void RegisterEngineTestScenes();

}  // namespace Pigmo::App
