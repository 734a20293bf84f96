#pragma once
// Makes the characters of animated coloring from their vector sources under
// content/animated/characters/src. Every part becomes two mesh attachments on one square atlas
// page: "<Part>", the part's fills (the area a child colors), and "<Part>Line", its outlines with
// the dark details, drawn over it. Each slot is named after its attachment. A part's meshes are a
// fan around the middle of its picture whose rim follows the picture's outer edge, so every mesh
// is disc-like with one boundary loop; a part with "weights" (a chain of bones) is skinned along
// that chain, the others ride their bone. Regions are never turned, so page rectangles keep the
// part's proportions. Animations "idle", "jump" and "menu" are made from the bones' roles.
// A source (design pixels, y up, origin between the feet):
//   {"name", "scale", "resolution", "bones": [{"name", "parent", "x", "y", "role"}],
//    "parts": [{"name", "bone", "weights": ["<bone>", ...], "shapes": [...]}]}
// Roles: body, head, tail, leg, ear. Throws std::invalid_argument on a malformed source.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Minigames::AnimatedColoring::Maker {

struct MadeMeshCharacter {
    std::string name;
    Engine::Image page;
    nlohmann::ordered_json atlas;
    nlohmann::ordered_json skeleton;
};

// `folder` is the content address folder the files go to ("animated/characters").
MadeMeshCharacter MakeMeshCharacter(const nlohmann::json& source, const std::string& folder);

// Rays of a part's fan; the rim has this many vertices.
inline constexpr int kFanRays = 40;

}  // namespace Pigmo::Minigames::AnimatedColoring::Maker
