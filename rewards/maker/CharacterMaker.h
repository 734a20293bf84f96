#pragma once
// Makes the demo characters (the collectible animals) from their vector sources under
// content/skeletons/src: each part is a list of filled, outlined shapes drawn into its own
// picture, the pictures are packed into one atlas page (tall ones turned a quarter, as the atlas
// format allows), and the skeleton document gets bones, slots, attachments and the animations
// "idle" (again as "idle_0"), "menu", "tap" and "stop" made from the bones' roles. A part with "mesh" becomes
// a weighted grid mesh bent by a chain of bones. A source (design pixels, y up, origin between the feet):
//   {"name", "sound", "scale", "bones": [{"name", "parent", "x", "y", "role"}],
//    "parts": [{"name", "bone", "slot", "variant", "mesh": {"bones": [...], "columns", "rows"},
//               "shapes": [{"circle"|"ellipse"|"polygon"|"capsule": [...], "fill", "line", "lineWidth"}]}]}
// Roles: body, head, tail, leg, ear. Throws std::invalid_argument on a malformed source.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Rewards::Maker {

struct MadeCharacter {
    std::string name;
    Engine::Image page;
    nlohmann::ordered_json atlas;
    nlohmann::ordered_json skeleton;
};

// `folder` is the content address folder the files go to ("skeletons").
MadeCharacter MakeCharacter(const nlohmann::json& source, const std::string& folder);

// The file names of a character under its folder.
inline std::string SkeletonFile(const std::string& name) { return name + ".json"; }
inline std::string AtlasFile(const std::string& name) { return name + "_atlas.json"; }
inline std::string PageFile(const std::string& name) { return name + "_page.png"; }

}  // namespace Pigmo::Rewards::Maker
