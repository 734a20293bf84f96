#pragma once
// The paint tools of the demo scenes, drawn here at start-up: a soft round brush, a solid fill
// tile, tileable patterns (stripes, dots, checks, stars), glitters (sparkle noise over colour) and
// a palette of twelve colours. Patterns repeat every 64 texels, so on a 2048 px canvas they keep a
// whole number of canvas pixels per repeat at the scales the tools use.

#include <memory>
#include <vector>

#include "coloring/tools/ToolOptions.h"

namespace Pigmo::Minigames::Coloring::DemoPaint {

std::shared_ptr<ColorCollection> Palette();
std::shared_ptr<TextureCollection> Patterns();
std::shared_ptr<TextureCollection> Glitters();

// In the free coloring panel's order: brush, glitter, pattern, fill, eraser.
std::vector<ToolOptions> FreeColoringTools(Engine::Vector2 paintSize);

}  // namespace Pigmo::Minigames::Coloring::DemoPaint
