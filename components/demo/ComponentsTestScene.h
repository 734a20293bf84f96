#pragma once
// "Scenes/ComponentsTest": a candy button under the hint hand and the tutorial focus frame, the
// way a tutorial step shows a child what to tap. The hand taps on the candy and the frame dims
// everything around it; a tap on the candy pops it, and the hand and the frame go away.

namespace Pigmo::Minigames::Components {

inline constexpr const char* kComponentsTestScene = "Scenes/ComponentsTest";

void RegisterComponentsTestScene();

}  // namespace Pigmo::Minigames::Components
