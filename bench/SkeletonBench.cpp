// Skeleton frame cost: state update, apply and world transforms, and mesh generation, for one
// 40-bone, 2,000-vertex character (20 weighted meshes of 100 vertices) and for 20 of them.
// Prints allocations per frame in the steady state (the aim is 0).

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/Allocations.h"
#include "bench/Names.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonMeshGenerator.h"

namespace {

using Json = nlohmann::json;

// Builds a character in memory from JSON, with no asset files, and times whole skeleton frames on
// it. The skeleton data is built once and shared, while each character has its own pose, animation
// state and mesh buffers. A warm-up frame per character comes before the loop, so the allocation
// count shows the steady state and not the first growth of the buffers.
std::shared_ptr<Engine::SkeletonData> BenchCharacter() {
    // One region covers the whole page, so the mesh coordinates from 0 to 1 span the full texture.
    Json atlasDoc = {{"pages", {{{"image", {{"ref", "page"}}}, {"width", 256}, {"height", 256}}}},
                     {"regions", {{{"name", "r"}, {"x", 0}, {"y", 0}, {"width", 256}, {"height", 256}}}}};
    auto atlas = Engine::SkeletonJson::ReadAtlas(
        atlasDoc, [](const Json&) { return Engine::Texture::Create(256, 256); });
    Json doc = {{"atlases", {{{"ref", "atlas"}}}},
                {"bones", Json::array()},
                {"slots", Json::array()},
                {"skin", Json::object()}};
    Json rotate = Json::object();
    for (int b = 0; b < 40; ++b) {
        Json bone = {{"name", Bench::Name("b", b)}, {"x", b == 0 ? 0 : 10}, {"rotation", 2}};
        // Odd bones hang from the bone before them and even ones from half their index: b5 from
        // b4, b6 from b3. A parent's index is always lower, so it is already in the list when its
        // child is added.
        if (b > 0) bone["parent"] = Bench::Name("b", b % 2 ? b - 1 : b / 2);
        doc["bones"].push_back(bone);
        // The first and last angles are equal, so the looping animation has no jump when it wraps
        // after one second.
        rotate[Bench::Name("b", b)]["rotate"] = {{{"time", 0}, {"angle", 0}, {"curve", {0.4, 0, 0.6, 1}}},
                                                 {{"time", 0.5}, {"angle", 10}},
                                                 {{"time", 1}, {"angle", 0}}};
    }
    for (int s = 0; s < 20; ++s) {
        std::string slot = Bench::Name("s", s), b0 = Bench::Name("b", 2 * s),
                    b1 = Bench::Name("b", 2 * s + 1);
        doc["slots"].push_back({{"name", slot}, {"bone", b0}, {"attachment", "m"}});
        Json uvs = Json::array(), weights = Json::array(), tris = Json::array();
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 10; ++i) {
                float u = float(i) / 9, v = float(j) / 9;
                uvs.push_back(u);
                uvs.push_back(v);
                // Each entry is bone, x, y, weight. b1 sits 10 units along x from its parent b0,
                // hence the -10, which ignores the 2 degree rotation. The weights add up to 1 and
                // shift from b0 at the left edge (u = 0) to b1 at the right (u = 1).
                weights.push_back({{b0, u * 10, v * 10, 1 - u}, {b1, u * 10 - 10, v * 10, u}});
            }
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 9; ++i) {
                // Vertices were added row by row, ten to a row, so a + 10 lies in the next row.
                // Cell 0 gives the triangles 0, 1, 11 and 0, 11, 10.
                int a = j * 10 + i;
                for (int idx : {a, a + 1, a + 11, a, a + 11, a + 10}) tris.push_back(idx);
            }
        doc["skin"][slot]["m"] = {
            {"type", "mesh"}, {"region", "r"}, {"uvs", uvs}, {"weights", weights}, {"triangles", tris}};
    }
    doc["animations"]["wave"] = {{"bones", rotate}};
    return Engine::SkeletonJson::ReadSkeleton(doc, [&](const Json&) { return atlas; });
}

struct Character {
    explicit Character(const std::shared_ptr<Engine::SkeletonData>& data) : skeleton(data), state(data) {
        state.SetAnimation(0, "wave", true);
    }
    Engine::Skeleton skeleton;
    Engine::AnimationState state;
    Engine::SkeletonMeshGenerator mesh;
    Engine::MaterialOverrides overrides;
    // Each step uses the result of the one before: the new time, the local pose, the world
    // transforms, then the vertices. Another order would draw a stale pose.
    void Frame(float dt) {
        state.Update(dt);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        mesh.Generate(skeleton, overrides);
    }
};

void BM_SkeletonFrame(benchmark::State& state) {
    auto data = BenchCharacter();
    std::vector<std::unique_ptr<Character>> characters;
    for (int i = 0; i < state.range(0); ++i) characters.push_back(std::make_unique<Character>(data));
    for (auto& c : characters) c->Frame(0.016f);  // buffers reach their size
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = Bench::Allocations();
        for (auto& c : characters) c->Frame(0.016f);
        allocs += Bench::Allocations() - before;
        ++frames;
        benchmark::DoNotOptimize(characters.back()->mesh.mesh().vertices.data());
    }
    // A frame here means one step of all the characters, so with 20 of them the figure covers all
    // 20.
    state.counters["allocs/frame"] = double(allocs) / double(frames ? frames : 1);
    state.counters["vertices"] = double(characters[0]->mesh.mesh().vertices.size() * characters.size());
    state.counters["bones"] = double(data->bones.size());
}
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
