#pragma once
// "Scenes/PaintTest": one demo picture and the painter, to try the brush, pattern, glitter, fill
// and eraser tools (free coloring's set) before a minigame wraps them. Keys (typed text): 1 brush,
// 2 glitter, 3 pattern, 4 fill, 5 eraser, n next color, u undo, c clear (undoable), s save into
// the data folder.

namespace Pigmo::Minigames::Coloring {

inline constexpr const char* PaintTestSceneAddress = "Scenes/PaintTest";
void RegisterPaintTestScene();

}  // namespace Pigmo::Minigames::Coloring
