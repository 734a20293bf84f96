#pragma once
// The app-wide object that survives scene changes: the project installer with its canvas, and
// one child per application controller. BuildAppObject builds it in the app's persistent scene,
// installs the bindings (before anything is injected) and wakes it; the installer initialises
// the controllers before its first frame. Throws ConfigurationError when a controller or the
// scenes configuration is missing. RegisterShellContent makes the shell's configuration types
// and built-in scenes ("Transition") known; the app's RegisterGameContent calls it with the rest
// of the game's content, once before the first app.

namespace Engine {
class App;
class GameObject;
}  // namespace Engine

namespace Pigmo::Controllers {

inline constexpr const char* kScenesConfigPath = "config/ScenesConfig";
inline constexpr const char* kTransitionScene = "Transition";

void RegisterShellContent();
Engine::GameObject* BuildAppObject(Engine::App& app);

}  // namespace Pigmo::Controllers
