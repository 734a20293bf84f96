#pragma once
// Makes the rewards jigsaw's art from its vector source (content/rewards/Jigsaw.json): the twelve
// side meshes (top, bottom, left, right x straight, tab, blank), each the quarter of a piece
// between the cell centre and one side, in cell units (the cell spans -0.5 to 0.5, a tab reaches
// past it), and the three edge, outline and highlight pictures: strips along the top side (the
// sprite's pivot is the cell centre below them), the cell 10.24 units wide, so that the layout's
// sprite roots fit them to a cell. The tab is
// symmetric, so a tab and the blank it meets trace the same curve. Source:
//   {"tab": {"neck", "radius", "height", "segments"}, "cellPixels", "margin",
//    "edge"|"outline"|"hint": {"width", "color": [r, g, b, a], "soft"}}
// Throws std::invalid_argument on a malformed source.

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace Pigmo::Rewards::Maker {

struct MadeJigsaw {
    std::array<Engine::Mesh, 12> meshes;  // index side x 3 + shape
    std::array<Engine::Image, 3> edges, outlines, hints;
    float pixelsPerUnit = 25;
    Engine::Vector2 pivot{0.5f, 0.5f};  // normalised, of the line pictures
};

// The top side's border from (-0.5, 0.5) to (0.5, 0.5) for shape 0, 1 (tab) or 2 (blank).
std::vector<Engine::Vector2> TopCurve(const nlohmann::json& source, int shape);
MadeJigsaw MakeJigsaw(const nlohmann::json& source);

}  // namespace Pigmo::Rewards::Maker
