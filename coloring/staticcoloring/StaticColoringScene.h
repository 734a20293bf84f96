#pragma once
// "Scenes/StaticColoring": the free coloring minigame's scene. The picture in the middle, the
// swatch panels on the left, the tool buttons, trash, undo and the finish button on the right,
// the menu button at the top left, three fireworks hidden until the end, and the first-play
// tutorial's hint hand and focus frame. The minigame manager on the scenario's object starts the
// scenario with the launched level (House when the scene opens with no launched block) and
// hands over to the reward flow when it finishes; the scene installer binds the reward and
// tutorial controllers. `makeScenario` lets a test put its own scenario kind on the object.

#include <functional>

#include "coloring/staticcoloring/StaticColoringScenario.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::StaticColoring {

inline constexpr const char* StaticColoringSceneAddress = "Scenes/StaticColoring";

using ScenarioFactory = std::function<StaticColoringScenario*(Engine::GameObject*)>;
void BuildStaticColoringScene(Engine::Scene& scene, const ScenarioFactory& makeScenario = {});
void RegisterStaticColoringScene();

}  // namespace Pigmo::Minigames::StaticColoring
