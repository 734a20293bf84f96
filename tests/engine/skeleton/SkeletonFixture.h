#pragma once
// A small skeleton for the runtime tests: two 64 x 32 atlas pages, a plain region "a" and a mesh
// region "m" on the first, a region "b" stored turned on the second; bones root -> arm (x 10, turned 90) ->
// hand (x 5); slots s0 (region a on root), s1 (region b on arm) and s2 (a mesh on root weighted to arm and
// hand); an event "hit"; animations keyed for the pose, loop and event tests.

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/skeleton/SkeletonJson.h"

namespace TestSupport {

inline nlohmann::json SkeletonAtlasJson() {
    return nlohmann::json::parse(R"({
      "type": "SkeletonAtlas",
      "pages": [{"name": "p", "image": {"ref": "sk/page"}, "width": 64, "height": 32},
                {"name": "q", "image": {"ref": "sk/page"}, "width": 64, "height": 32}],
      "regions": [
        {"name": "a", "x": 0, "y": 0, "width": 16, "height": 8},
        {"name": "b", "page": 1, "x": 16, "y": 0, "width": 8, "height": 16, "rotate": true},
        {"name": "m", "x": 32, "y": 0, "width": 32, "height": 32}
      ]})");
}

inline nlohmann::json SkeletonJsonDoc() {
    return nlohmann::json::parse(R"({
      "type": "SkeletonData",
      "atlases": [{"ref": "sk/atlas"}],
      "bones": [
        {"name": "root"},
        {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
        {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2}
      ],
      "slots": [
        {"name": "s0", "bone": "root", "attachment": "a"},
        {"name": "s1", "bone": "arm", "color": "ff000080", "attachment": "b"},
        {"name": "s2", "bone": "root", "attachment": "m"}
      ],
      "skin": {
        "s0": {"a": {"width": 4, "height": 2, "color": "00ff00ff"}, "a2": {"region": "a", "width": 8, "height": 8}},
        "s1": {"b": {"x": 1, "width": 2, "height": 4}},
        "s2": {"m": {"type": "mesh", "region": "m", "uvs": [0, 0, 1, 0, 1, 1],
                     "weights": [[["arm", 1, 0, 1]], [["arm", 0, 1, 0.5], ["hand", 2, 0, 0.5]], [["hand", 0, 0, 1]]],
                     "triangles": [0, 1, 2]}}
      },
      "events": {"hit": {"int": 3, "string": "Cat"}},
      "animations": {
        "spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
                 "events": [{"time": 0.5, "name": "hit"}]},
        "step": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
        "ease": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]}, {"time": 1, "angle": 90}]}}},
        "walk": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 4, "y": -2}],
                                    "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 1}]}}},
        "blink": {"slots": {"s0": {"attachment": [{"time": 0, "name": "a"}, {"time": 0.5, "name": "a2"}, {"time": 0.75, "name": null}],
                                    "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}},
                  "events": [{"time": 0, "name": "hit", "string": "start"}, {"time": 1, "name": "hit", "int": 7}]}
      }})");
}

inline Engine::TexturePtr SkeletonPageTexture() {
    auto t = Engine::Texture::Create(64, 32);
    t->Fill({255, 255, 255, 255});
    return t;
}

inline std::shared_ptr<Engine::SkeletonData> MakeSkeletonData(
    const nlohmann::json& doc = SkeletonJsonDoc(), const nlohmann::json& atlasDoc = SkeletonAtlasJson()) {
    auto atlas = Engine::SkeletonJson::ReadAtlas(atlasDoc,
                                                 [](const nlohmann::json&) { return SkeletonPageTexture(); });
    return Engine::SkeletonJson::ReadSkeleton(doc, [&](const nlohmann::json&) { return atlas; });
}

}  // namespace TestSupport
