/*
 * Each Generate call empties one mesh and its sub-mesh list, then appends geometry slot by slot,
 * so every attachment shares the same vertex and index arrays. Positions come from the bones as
 * they stand, so the skeleton must be posed before the call. MaterialOverrides is a small table
 * searched linearly for each drawn slot, and its answer decides whether the slot extends the last
 * sub-mesh or opens a new one.
 */
#include "engine/skeleton/SkeletonMeshGenerator.h"

#include "engine/skeleton/Skeleton.h"

namespace Engine {

// A null original is ignored, and adding a known original replaces its entry, so a key occurs at
// most once.
void MaterialOverrides::Add(const MaterialPtr& original, MaterialPtr replacement) {
    if (!original) return;
    for (auto& [from, to] : _map)
        if (from == original.get()) {
            to = std::move(replacement);
            return;
        }
    _map.emplace_back(original.get(), std::move(replacement));
}

void MaterialOverrides::Remove(const MaterialPtr& original) {
    std::erase_if(_map, [&](const auto& p) { return p.first == original.get(); });
}

const MaterialPtr& MaterialOverrides::Resolve(const MaterialPtr& original) const {
    // An entry with a null replacement counts as no override. The returned reference points into
    // the table or at the argument, so it must not outlive either.
    for (const auto& [from, to] : _map)
        if (from == original.get() && to) return to;
    return original;
}

void SkeletonMeshGenerator::Generate(const Skeleton& skeleton, const MaterialOverrides& overrides) {
    Mesh& m = _mesh;
    m.vertices.clear();
    m.uv.clear();
    m.colors.clear();
    m.triangles.clear();
    _subMeshes.clear();
    const auto& bones = skeleton.bones();
    const auto& slots = skeleton.slots();
    Color skeletonColor = skeleton.color();
    for (int slotIndex : skeleton.drawOrder()) {
        const Slot& slot = slots[size_t(slotIndex)];
        const Attachment* att = slot.attachment;
        if (!att || !att->page) continue;
        Color color = skeletonColor * slot.color * att->color;
        // An invisible slot adds no indices, so it doesn't split a run of equal materials.
        if (color.a <= 0) continue;
        const Bone& bone = bones[size_t(slot.bone())];
        // Attachment indices start at 0 and are shifted by the vertices already present: a second
        // region after a first gets base 4 and indices 4, 5, 6, 4, 6, 7.
        int base = int(m.vertices.size());
        size_t firstIndex = m.triangles.size();
        if (att->kind() == AttachmentKind::Region) {
            const auto& r = static_cast<const RegionAttachment&>(*att);
            for (int i = 0; i < 4; ++i) {
                Vector2 p = bone.LocalToWorld(r.offsets[i]);
                m.vertices.push_back({p.x, p.y, 0});
                m.uv.push_back(r.uvs[i]);
                m.colors.push_back(color);
            }
            for (int idx : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + idx);
        } else {
            const auto& mesh = static_cast<const MeshAttachment&>(*att);
            int n = mesh.vertexCount();
            if (mesh.IsWeighted()) {
                for (int i = 0; i < n; ++i) {
                    float x = 0, y = 0;
                    // weightStart needs n + 1 entries: with {0, 2, 3}, vertex 0 blends weights 0
                    // and 1, and vertex 1 uses weight 2 alone. The sum isn't normalized here.
                    for (int w = mesh.weightStart[size_t(i)]; w < mesh.weightStart[size_t(i) + 1]; ++w) {
                        const auto& wt = mesh.weights[size_t(w)];
                        Vector2 p = bones[size_t(wt.bone)].LocalToWorld({wt.x, wt.y});
                        x += p.x * wt.weight;
                        y += p.y * wt.weight;
                    }
                    m.vertices.push_back({x, y, 0});
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    Vector2 p = bone.LocalToWorld(mesh.vertices[size_t(i)]);
                    m.vertices.push_back({p.x, p.y, 0});
                }
            }
            m.uv.insert(m.uv.end(), mesh.uvs.begin(), mesh.uvs.end());
            m.colors.insert(m.colors.end(), size_t(n), color);
            for (int idx : mesh.triangles) m.triangles.push_back(base + idx);
        }
        const MaterialPtr& material = overrides.Resolve(att->page->material);
        size_t count = m.triangles.size() - firstIndex;
        // Only the last sub-mesh is compared, because merging further back would break draw order:
        // materials A, A, B, A give three sub-meshes.
        if (!_subMeshes.empty() && _subMeshes.back().material == material)
            _subMeshes.back().indexCount += count;
        else
            _subMeshes.push_back({material, firstIndex, count});
    }
    m.RecalculateBounds();
    m.MarkChanged();
}

}  // namespace Engine
