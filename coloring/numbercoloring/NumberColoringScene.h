#pragma once
// "Scenes/NumberColoring": coloring by numbers' scene. The picture in the middle with its
// numbers, the column of numbered color buttons on the right, the menu button, the trash button
// and the progress button on the left, three fireworks hidden until the end, the hint hand and
// the focus frame. The minigame manager on the scenario's object starts the scenario with the
// launched level (the first one when the scene opens with no launched block).
// RegisterNumberColoring() registers the minigame's asset types, this scene and its section menu.

#include <functional>

#include "coloring/numbercoloring/NumberColoringScenario.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::NumberColoring {

inline constexpr const char* NumberColoringSceneAddress = "Scenes/NumberColoring";
inline constexpr const char* kNumberColoringTools = "coloring/tools/NumberColoringTools";

using ScenarioFactory = std::function<NumberColoringScenario*(Engine::GameObject*)>;
void BuildNumberColoringScene(Engine::Scene& scene, const ScenarioFactory& makeScenario = {});
void RegisterNumberColoring();

}  // namespace Pigmo::Minigames::NumberColoring
