#pragma once
// "Scenes/AppliqueColoring": the applique minigame's scene. The picture in the middle (the
// character is traced over it first), after the tracing the tab bar at the left edge, the palette
// of the selected tab at the right (colors and patterns on tab 0, stickers on the others), the
// finish button at the bottom right, the menu button at the top left, fireworks hidden until the
// end, and the hint hand. Opened without a launched block it plays the letter A.
// `makeScenario` lets a variant or a test put its own scenario kind on the object.

#include <functional>

#include "applique/scenario/AppliqueColoringScenario.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::AppliqueColoring {

inline constexpr const char* AppliqueColoringSceneAddress = "Scenes/AppliqueColoring";
inline constexpr int kDecorLayer = 9;

using ScenarioFactory = std::function<AppliqueColoringScenario*(Engine::GameObject*)>;

// What a variant's scene adds its own parts to, before the bindings are installed.
struct AppliqueSceneParts {
    AppliqueColoringScenario* scenario = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::Transform* canvas = nullptr;
    Engine::GameObject* scenarioObject = nullptr;
    MinigameMenuButton* menu = nullptr;
};
AppliqueSceneParts BuildAppliqueSceneParts(const char* debuggingBlock, const ScenarioFactory& makeScenario);
// Binds the scene's rewards (and the tutorial controller, when there is one).
void InstallAppliqueBindings(Engine::Scene& scene, const AppliqueSceneParts& parts,
                             Tutorials::Minigames::MinigameTutorialController* tutorial);
void BuildAppliqueColoringScene(Engine::Scene& scene, const char* debuggingBlock = nullptr,
                                const ScenarioFactory& makeScenario = {});

// Registers the applique minigame's asset types, templates and scenes.
void RegisterAppliqueColoring();

}  // namespace Pigmo::Minigames::AppliqueColoring
