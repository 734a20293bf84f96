// The skeleton and atlas readers. An atlas document finds the shipped pages by their address; a
// skeleton document finds the shipped animals' atlases by theirs. A skeleton that reads is posed:
// every animation is played over a few steps and the mesh generated, which must stay finite.

#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonMeshGenerator.h"
#include "fuzz/FuzzSupport.h"

using Json = nlohmann::json;
namespace SJ = Engine::SkeletonJson;

namespace {

// The shipped pages by address ("skeletons/Bear_page"), and "sk/page" (64 x 32) for the test
// fixture's atlas; any other image reference finds nothing, which fails the document.
Engine::TexturePtr LookUpTexture(const Json& ref) {
    static std::map<std::string, Engine::TexturePtr> pages;
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) return nullptr;
    const std::string address = ref["ref"].get<std::string>();
    auto it = pages.find(address);
    if (it != pages.end()) return it->second;
    Engine::TexturePtr page;
    if (address == "sk/page") {
        page = Engine::Texture::Create(64, 32);
    } else if (address.starts_with("skeletons/") && address.find('/', 10) == std::string::npos &&
               address.find("..") == std::string::npos) {
        auto file = Engine::Platform::ContentPath() / (address + ".png");
        if (std::filesystem::exists(file))
            page = Engine::Texture::LoadImage(Engine::Files::ReadAllBytes(file));
    }
    return pages[address] = page;
}

// The test fixture's atlas: pages p and q, regions a, b (turned) and m.
const char* kFixtureAtlas = R"({"type": "SkeletonAtlas",
  "pages": [{"name": "p", "image": {"ref": "sk/page"}, "width": 64, "height": 32},
            {"name": "q", "image": {"ref": "sk/page"}, "width": 64, "height": 32}],
  "regions": [{"name": "a", "x": 0, "y": 0, "width": 16, "height": 8},
              {"name": "b", "page": 1, "x": 16, "y": 0, "width": 8, "height": 16, "rotate": true},
              {"name": "m", "x": 32, "y": 0, "width": 32, "height": 32}]})";

// The shipped atlases by address ("skeletons/Bear_atlas"), and the fixture's as "sk/atlas".
const std::map<std::string, std::shared_ptr<Engine::Atlas>>& ShippedAtlases() {
    static auto atlases = [] {
        std::map<std::string, std::shared_ptr<Engine::Atlas>> found;
        auto dir = Engine::Platform::ContentPath() / "skeletons";
        for (auto& entry : std::filesystem::directory_iterator(dir)) {
            auto stem = entry.path().stem().string();
            if (entry.path().extension() != ".json" || !stem.ends_with("_atlas")) continue;
            auto doc = Json::parse(Engine::Files::ReadAllText(entry.path()));
            found["skeletons/" + stem] = SJ::ReadAtlas(doc, LookUpTexture);
        }
        found["sk/atlas"] = SJ::ReadAtlas(Json::parse(kFixtureAtlas), LookUpTexture);
        return found;
    }();
    return atlases;
}

std::shared_ptr<Engine::Atlas> LookUpAtlas(const Json& ref) {
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) return nullptr;
    auto it = ShippedAtlases().find(ref["ref"].get<std::string>());
    return it == ShippedAtlases().end() ? nullptr : it->second;
}

void Pose(const std::shared_ptr<Engine::SkeletonData>& data) {
    Engine::Skeleton skeleton(data);
    Engine::AnimationState state(data);
    Engine::MaterialOverrides overrides;
    Engine::SkeletonMeshGenerator generator;
    skeleton.UpdateWorldTransform();
    generator.Generate(skeleton, overrides);
    for (auto& animation : data->animations) {
        state.SetAnimation(0, animation, true);
        for (float dt : {0.0f, 0.1f, 0.37f, 1.5f}) {
            state.Update(dt);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            generator.Generate(skeleton, overrides);
        }
    }
    for (auto& v : generator.mesh().vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) std::abort();
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::Setup();
    ShippedAtlases();
    auto doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    const bool atlas = doc.is_object() && doc.contains("type") && doc["type"] == "SkeletonAtlas";
    try {
        if (atlas) {
            auto read = SJ::ReadAtlas(doc, LookUpTexture);
            read->ComputeUVs();
        } else {
            Pose(SJ::ReadSkeleton(doc, LookUpAtlas));
        }
    } catch (const Engine::SkeletonError&) {
    }
    return 0;
}
