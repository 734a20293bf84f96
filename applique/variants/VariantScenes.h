#pragma once
// "Scenes/AppliqueColoringNumber" and "Scenes/AppliqueColoringShape": the applique scene with a
// variant's scenario, the figure that walks in during tracing, the continue button, the
// first-play tutorial (hint hand and focus frame) and the closing game right of the picture. Opened
// without a launched block they play the number 1 and the circle. Also registers the two section
// scenes that list their levels.

#include "applique/scenes/AppliqueColoringScene.h"

namespace Pigmo::Minigames::AppliqueColoring {

inline constexpr const char* AppliqueColoringNumberSceneAddress = "Scenes/AppliqueColoringNumber";
inline constexpr const char* AppliqueColoringShapeSceneAddress = "Scenes/AppliqueColoringShape";

enum class AppliqueVariant { Number, Shape };

void BuildAppliqueVariantScene(Engine::Scene& scene, AppliqueVariant variant, const char* debuggingBlock = nullptr);
void RegisterAppliqueVariants();

}  // namespace Pigmo::Minigames::AppliqueColoring
