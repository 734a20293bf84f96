#pragma once
// "Scenes/Debug": the developers' buttons (clear the saves, unlock every collectible, complete or
// reset the tutorials, force the rate-us offer) over the debugging scene controller, a back
// button to the menu and the rate-us window. Reached from the menu's debug-only button.

namespace Engine {
class Scene;
}

namespace Pigmo::Debugging {

inline constexpr const char* kDebugScene = "Scenes/Debug";

void BuildDebugScene(Engine::Scene& scene);
void RegisterDebugScene();

}  // namespace Pigmo::Debugging
