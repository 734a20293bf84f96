#pragma once
// "Scenes/SkeletonTest": the demo characters animating side by side (idle, menu, and a tap
// reaction queued back to idle), plus one drawn on a canvas, to see the skeleton runtime work.

namespace Pigmo::App {

inline constexpr const char* kSkeletonTestScene = "Scenes/SkeletonTest";
void RegisterSkeletonTestScene();

}  // namespace Pigmo::App
