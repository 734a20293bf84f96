#pragma once
// "Scenes/MusicColoring": the music coloring minigame's scene. The picture in the middle, the
// color buttons on both sides (six on the left, the rest on the right above the trash and the
// finish button), the menu button at the top left, three fireworks hidden until the end, and the
// first-play tutorial's hint hand and focus frame. The minigame manager on the scenario's object
// starts the scenario with the launched level (the first music level when the scene opens with
// no launched block). RegisterMusicColoring makes the whole minigame known: its asset types, its
// scene, its levels' finish templates and its section menu.

#include <functional>

#include "coloring/musiccoloring/MusicColoringScenario.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::MusicColoring {

inline constexpr const char* MusicColoringSceneAddress = "Scenes/MusicColoring";
inline constexpr const char* MusicColoringSectionAddress = "Scenes/Sections/MusicColoring";

using ScenarioFactory = std::function<MusicColoringScenario*(Engine::GameObject*)>;
void BuildMusicColoringScene(Engine::Scene& scene, const ScenarioFactory& makeScenario = {});
void RegisterMusicColoringTemplates();
void RegisterMusicColoring();

}  // namespace Pigmo::Minigames::MusicColoring
