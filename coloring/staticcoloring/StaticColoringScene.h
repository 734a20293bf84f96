#pragma once
// "Scenes/StaticColoring": the free coloring minigame's scene. The picture in the middle, the
// swatch panels on the left, the tool buttons, trash, undo and the finish button on the right,
// the menu button at the top left and three fireworks hidden until the end. The minigame manager
// starts the scenario; `makeScenario` lets a test put its own scenario kind on the object.

#include <functional>

#include "coloring/staticcoloring/StaticColoringScenario.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::StaticColoring {

inline constexpr const char* StaticColoringSceneAddress = "Scenes/StaticColoring";

using ScenarioFactory = std::function<StaticColoringScenario*(Engine::GameObject*)>;
void BuildStaticColoringScene(Engine::Scene& scene, const ScenarioFactory& makeScenario = {});
void RegisterStaticColoringScene();

}  // namespace Pigmo::Minigames::StaticColoring
