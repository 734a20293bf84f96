#pragma once
// Turns a posed skeleton into one mesh: the visible region and mesh attachments in draw order,
// weighted vertices skinned by their bones, vertex color = skeleton x slot x attachment color,
// page uvs. A new sub-mesh starts wherever the material changes, the material being the
// attachment page's primary material after the override lookup. Buffers are reused, so a steady
// skeleton regenerates without allocating.

#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Skeleton;

// Draw material A as material B.
class MaterialOverrides {
public:
    void Add(const MaterialPtr& original, MaterialPtr replacement);
    void Remove(const MaterialPtr& original);
    void Clear() { _map.clear(); }
    bool empty() const { return _map.empty(); }
    size_t size() const { return _map.size(); }
    const MaterialPtr& Resolve(const MaterialPtr& original) const;

private:
    std::vector<std::pair<const Material*, MaterialPtr>> _map;
};

struct SkeletonSubMesh {
    MaterialPtr material;
    size_t firstIndex = 0, indexCount = 0;
};

class SkeletonMeshGenerator {
public:
    // Rebuilds `mesh` and the sub-mesh list from the skeleton's current world transforms.
    void Generate(const Skeleton& skeleton, const MaterialOverrides& overrides);

    Mesh& mesh() { return _mesh; }
    const Mesh& mesh() const { return _mesh; }
    const std::vector<SkeletonSubMesh>& subMeshes() const { return _subMeshes; }

private:
    Mesh _mesh;
    std::vector<SkeletonSubMesh> _subMeshes;
};

}  // namespace Engine
