/*
 * Builds a posable instance from shared skeleton data, composes local bone poses into
 * skeleton-space transforms and fills meshes in the setup pose. Local values are changed first and
 * UpdateWorldTransform then composes them; until it runs, the world values still belong to the
 * earlier pose. Bones and slots point into the shared data, which _data keeps alive. Setup-pose
 * queries work on temporary bones.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// One pass is enough because a parent's world values are final before its children read them. As
// an example, a root with rotation 90 and scaleX 2 gets a = 0 and c = 2: its x axis points up at
// double length.
void UpdateBones(std::vector<Bone>& bones) {
    for (auto& bone : bones) {
        float r = bone.rotation * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        if (bone.parent() < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones[size_t(bone.parent())];  // parents come first: checked at load
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        // Parent matrix times local matrix; the other order would apply the parent's scale and
        // rotation in the child's axes.
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

}  // namespace

void Bone::SetToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
}

Matrix4x4 Bone::WorldMatrix() const {
    Matrix4x4 m;
    m.at(0, 0) = a;
    m.at(0, 1) = b;
    m.at(0, 3) = worldX;
    m.at(1, 0) = c;
    m.at(1, 1) = d;
    m.at(1, 3) = worldY;
    return m;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.reserve(_data->bones.size());
    for (const auto& b : _data->bones) _bones.emplace_back(b);
    _slots.reserve(_data->slots.size());
    for (const auto& s : _data->slots) _slots.emplace_back(s);
    // Bone's constructor takes the setup pose itself but Slot's does not, so just the slots are
    // set here, before the first world transform.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    for (auto& b : _bones)
        if (b.data().name == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
    int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &_slots[size_t(i)];
}

int Skeleton::FindSlotIndex(const std::string& name) const {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].data().name == name) return int(i);
    return -1;
}

void Skeleton::UpdateWorldTransform() { UpdateBones(_bones); }

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : _bones) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    _drawOrder.resize(_slots.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        // Any reordering is undone as well: slots draw in data order again.
        _drawOrder[i] = int(i);
        _slots[i].color = _slots[i].data().color;
        SetAttachment(int(i), _slots[i].data().attachmentName);
    }
}

bool Skeleton::SetAttachment(int slot, const std::string& name) {
    if (slot < 0 || size_t(slot) >= _slots.size()) return false;
    Slot& s = _slots[size_t(slot)];
    if (name.empty()) {
        s.attachment = nullptr;
        return true;
    }
    // Already shown, so the skin lookup is skipped.
    if (s.attachment && s.attachment->name == name) return true;
    // A name the skin lacks leaves the slot empty; the old attachment is not kept.
    s.attachment = _data->defaultSkin.GetAttachment(slot, name);
    return s.attachment != nullptr;
}

std::vector<Bone> Skeleton::SetupBones() const {
    std::vector<Bone> bones;
    bones.reserve(_data->bones.size());
    for (const auto& b : _data->bones) bones.emplace_back(b);
    UpdateBones(bones);
    return bones;
}

// Poses the whole skeleton afresh on each call, which adds up when asking for many bones. An index
// out of range gives the identity.
Matrix4x4 Skeleton::SetupWorldMatrix(int bone) const {
    if (bone < 0 || size_t(bone) >= _data->bones.size()) return Matrix4x4::identity();
    return SetupBones()[size_t(bone)].WorldMatrix();
}

void Skeleton::FillSetupMesh(const MeshAttachment& attachment, Mesh& mesh) const {
    mesh.Clear();
    int n = attachment.vertexCount();
    mesh.vertices.resize(size_t(n));
    if (attachment.IsWeighted()) {
        std::vector<Bone> bones = SetupBones();
        for (int i = 0; i < n; ++i) {
            float x = 0, y = 0;
            // weightStart needs one entry more than there are vertices: with {0, 2, 3}, vertex 0
            // blends weights 0 and 1, and vertex 1 uses weight 2 alone.
            for (int w = attachment.weightStart[size_t(i)]; w < attachment.weightStart[size_t(i) + 1]; ++w) {
                const auto& wt = attachment.weights[size_t(w)];
                Vector2 p = bones[size_t(wt.bone)].LocalToWorld({wt.x, wt.y});
                // Weights are summed without normalising, so they must add up to 1; a total of 0.5
                // would pull the vertex halfway to the skeleton's origin.
                x += p.x * wt.weight;
                y += p.y * wt.weight;
            }
            mesh.vertices[size_t(i)] = {x, y, 0};
        }
    } else {
        for (int i = 0; i < n; ++i)
            mesh.vertices[size_t(i)] = {attachment.vertices[size_t(i)].x, attachment.vertices[size_t(i)].y,
                                        0};
    }
    mesh.uv = attachment.uvs;
    mesh.colors.assign(size_t(n), attachment.color);
    mesh.triangles = attachment.triangles;
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace Engine
