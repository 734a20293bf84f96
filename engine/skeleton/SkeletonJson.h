#pragma once
// Reads the project's own skeleton and atlas documents (JSON). The readers check everything an
// instance later indexes by (parents before children, slot bones, regions, mesh indices, weights,
// finite numbers, ordered keys) so a loaded skeleton never reads out of bounds; a broken document
// throws SkeletonError with the reason, and the asset readers log one
// "[Skeleton] <address>: <reason>" error and fail the load.
//
// Atlas:    {"type": "SkeletonAtlas", "material": "<shader>", "pages": [{"name", "image": {"ref": ...},
//           "width", "height", "filter": "linear"|"nearest"}], "regions": [{"name", "page", "x", "y",
//           "width", "height", "rotate"}]}
// Skeleton: {"type": "SkeletonData", "scale", "atlases": [{"ref": ...}], "bones": [{"name", "parent", "x",
// "y",
//           "rotation", "scaleX", "scaleY", "length"}], "slots": [{"name", "bone", "color": "RRGGBBAA",
//           "attachment"}], "skin": {"<slot>": {"<name>": {"type": "region"|"mesh", "region", ...}}},
//           "events": {"<name>": {"int", "float", "string"}}, "animations": {"<name>": {"bones":
//           {"<bone>": {"rotate": [{"time", "angle", "curve"}], "translate"|"scale": [{"time", "x", "y",
//           "curve"}]}}, "slots": {"<slot>": {"attachment": [{"time", "name"}], "color": [{"time",
//           "color", "curve"}]}}, "events": [{"time", "name", "int", "float", "string"}]}}}
// A curve is "linear" (default), "stepped" or [cx1, cy1, cx2, cy2]. Mesh attachments have "uvs"
// (region-relative, flat x, y pairs), "triangles", and either "vertices" (flat x, y pairs in the
// slot bone's space) or "weights" (per vertex a list of [bone name, x, y, weight]).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class SkeletonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SkeletonJson {

using TextureLookup = std::function<TexturePtr(const nlohmann::json& ref)>;
using AtlasLookup = std::function<std::shared_ptr<Atlas>(const nlohmann::json& ref)>;

// Throw SkeletonError naming what is wrong. A lookup returning null fails the document.
std::shared_ptr<Atlas> ReadAtlas(const nlohmann::json& doc, const TextureLookup& textures);
std::shared_ptr<SkeletonData> ReadSkeleton(const nlohmann::json& doc, const AtlasLookup& atlases);

// Registers "SkeletonAtlas" and "SkeletonData" with the configuration registry.
void RegisterAssetTypes();

}  // namespace SkeletonJson

}  // namespace Engine
