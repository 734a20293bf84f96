#pragma once
// Small scenes that show the engine layer working on its own (sprites, meshes, masks, outlines,
// text and a button): "Scenes/EngineTest". Used by the window and screenshot checks.

namespace Pigmo::App {

inline constexpr const char* kEngineTestScene = "Scenes/EngineTest";
void RegisterEngineTestScenes();

}  // namespace Pigmo::App
