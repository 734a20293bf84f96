#pragma once
// Line art from simple vector shapes, the source of the demo pictures. A source is JSON:
//   {"strokeWidth": 0.7, "shapes": [{"circle": [cx, cy, r]}, {"ellipse": [cx, cy, rx, ry, deg]},
//    {"polygon": [[x, y], ...]}, {"polyline": [[x, y], ...]}, {"bezier": [p0, c1, c2, p1, c1, c2, p2, ...]},
//    {"arc": [cx, cy, r, fromDeg, toDeg]}, {"disc": [cx, cy, r]}], ...}
// in a 100 x 100 design space with y pointing down; a shape may carry its own "width". Strokes
// are drawn black on white with one pixel of anti-aliasing into a square gray image.

#include <nlohmann/json_fwd.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Minigames::Coloring {

// Throws std::invalid_argument on a malformed source.
Engine::Image RenderLineArt(const nlohmann::json& source, int size);

}  // namespace Pigmo::Minigames::Coloring
