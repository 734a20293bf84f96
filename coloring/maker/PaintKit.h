#pragma once
// The paint tools' pictures and swatches from a small JSON source (content/coloring/tools/src):
// brush and grain stamps, the fill tile, tileable patterns and glitters as PNG images, and the
// palette and the two texture lists as configuration assets. The paintkit tool writes what this
// makes into content/coloring/tools; a test checks the committed files still match their source.
// A source:
//   {"textures": [{"name": "SoftBrush", "kind": "softDisc", "size": 128, "soft": 0.35}, ...],
//    "palette": {"name": "Palette", "colors": [[r, g, b], ...]},
//    "collections": [{"name": "Patterns", "textures": ["Stripes", ...]}, ...]}
// Kinds: softDisc and grainDisc (alpha stamps), grain (gray paper), solid, stripes, dots, checks,
// stars and glitter (colour tiles whose size divides their repeat).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Minigames::Coloring::PaintKit {

struct MadeImage {
    std::string name;
    Engine::Image image;
};

struct MadeKit {
    std::vector<MadeImage> images;
    // File name (without folder) -> configuration asset.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> assets;
};

// `folder` is the content address the assets' references point into ("coloring/tools").
// Throws std::invalid_argument on a malformed source.
MadeKit Make(const nlohmann::json& source, const std::string& folder);

}  // namespace Pigmo::Minigames::Coloring::PaintKit
