#pragma once
// The draw groups of an animated coloring character: each names one slot of the skeleton; the
// template's list order is the order in which the character is drawn and colored. The designer
// sets the slot name, the group type and who paints it; the set-up binds the slot, its atlas
// region and its cut-out piece, and traces the piece's outline. The scenario and the draw steps
// keep `painted` and `visited`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigReader.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {
class Slot;
class GameObject;
}  // namespace Engine

namespace Pigmo::Minigames::AnimatedColoring {

enum class GroupType : int32_t { Line = 0, Fill = 1, HideFill = 2 };
enum class ActionType : int32_t { Manual = 0, AutoForeground = 1, AutoBackground = 2 };

// A region of the atlas page in normalised page units: two horizontal and two vertical corner
// coordinates, either pair possibly descending.
struct TextureRegion {
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

struct SkeletonDrawGroup {
    std::string primarySlotName;
    GroupType groupType = GroupType::Fill;
    ActionType actionType = ActionType::Manual;

    // Set up by SkeletonDrawController::Initialize.
    Engine::Slot* primarySlot = nullptr;
    TextureRegion textureRegion;
    Engine::Ref<Engine::GameObject> extObject;
    Engine::Ref<Engine::MeshFilter> extMeshFilter;
    Engine::Ref<Engine::MeshRenderer> extMeshRenderer;
    std::shared_ptr<Engine::MaterialPropertyBlock> extMaterialPropertyBlock;
    std::vector<Engine::Vector3> outlinePoints;  // in the piece's own coordinates

    bool painted = false;
    bool visited = false;

    // The piece's "_Effect" color: reading refreshes the block from the renderer.
    Engine::Color Effect();
    void SetEffect(Engine::Color color);

    void Read(Engine::FieldReader& r) {
        r("primarySlotName", primarySlotName)("groupType", groupType)("actionType", actionType);
    }
};

// A directed triangle edge. Both directions of one edge share a key; the key is 64-bit so that
// meshes of any vertex count keep distinct keys.
struct Edge {
    int32_t index1 = 0, index2 = 0;
    uint64_t GroupKey() const {
        uint32_t lo = uint32_t(std::min(index1, index2)), hi = uint32_t(std::max(index1, index2));
        return uint64_t(lo) | (uint64_t(hi) << 32);
    }
};

struct Triangle {
    std::vector<Edge> edges;
    Triangle(Edge a, Edge b, Edge c) : edges{a, b, c} {}
};

// The boundary loop of a triangle mesh, as vertex indices in the mesh's winding order, starting
// at the first boundary edge met; the closing point is not repeated. A mesh with holes or islands
// has several loops: the walk stops where the first loop closes (or where no edge goes on) and
// `complete` tells whether every boundary edge was used.
struct OutlineLoop {
    std::vector<int32_t> indices;
    bool complete = true;
};
OutlineLoop TraceOutline(const std::vector<int>& triangles);

}  // namespace Pigmo::Minigames::AnimatedColoring
