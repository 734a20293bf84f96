#pragma once
// The animated coloring scene ("Scenes/AnimatedColoring"), the character templates
// ("Templates/AnimatedColoring/<Name>", one per AnimatedCharacterConfig under
// content/animated/templates) and RegisterAnimatedColoring, which registers the minigame's asset
// types, templates, scene and its section menu from the composition root.

#include <functional>
#include <string>

#include "animated/scenario/AnimatedColoringScenario.h"
#include "engine/scene/Scene.h"

namespace Pigmo::Minigames::AnimatedColoring {

inline constexpr const char* AnimatedColoringSceneAddress = "Scenes/AnimatedColoring";
inline constexpr const char* kTemplatePrefix = "Templates/AnimatedColoring/";
inline constexpr const char* kCharacters[] = {"Bear", "Bunny", "Cat", "Dog"};

using ScenarioFactory = std::function<AnimatedColoringScenario*(Engine::GameObject*)>;
void BuildAnimatedColoringScene(Engine::Scene& scene, const ScenarioFactory& makeScenario = {});
// A character's template root: its controller, "Skeleton" (the character, with its animation
// player), "Background" and "Effect", from content/animated/templates/<name>.
Engine::GameObject* BuildCharacterTemplate(const std::string& name, Engine::Transform* parent);

void RegisterAnimatedColoring();

}  // namespace Pigmo::Minigames::AnimatedColoring
