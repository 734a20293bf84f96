#pragma once
// One posed instance of skeleton data. Bones keep a local pose (x, y, rotation, scale) and, after
// UpdateWorldTransform, a world transform in skeleton space: the 2x2 matrix (a b; c d) and the
// origin (worldX, worldY), parents before children. Slots keep their current attachment and
// color; the draw order lists the slots as they draw. The skeleton's own color tints everything.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class Bone {
public:
    explicit Bone(const BoneData& data) : _data(&data) { SetToSetupPose(); }
    const BoneData& data() const { return *_data; }
    int parent() const { return _data->parent; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void SetToSetupPose();
    // [[a, b, 0, worldX], [c, d, 0, worldY], [0, 0, 1, 0], [0, 0, 0, 1]]
    Matrix4x4 WorldMatrix() const;
    // Skeleton-space point of a bone-local point.
    Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }

private:
    const BoneData* _data;
};

class Slot {
public:
    explicit Slot(const SlotData& data) : _data(&data) {}
    const SlotData& data() const { return *_data; }
    int bone() const { return _data->bone; }

    Color color = Color::white();
    const Attachment* attachment = nullptr;

private:
    const SlotData* _data;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return _data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }
    // Slot indices in drawing order.
    std::vector<int>& drawOrder() { return _drawOrder; }
    const std::vector<int>& drawOrder() const { return _drawOrder; }

    Color color() const { return _color; }
    void set_color(Color c) { _color = c; }

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);
    int FindSlotIndex(const std::string& name) const;

    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // The slot shows its attachment named `name` from the default skin ("" shows nothing); false
    // when the skin has no such attachment for the slot.
    bool SetAttachment(int slot, const std::string& name);

    // The setup pose of a mesh attachment, for cutting a character into pieces: vertices in the
    // slot bone's space when unweighted, in skeleton space from the setup-pose bones when weighted,
    // with page uvs and the triangles. The skeleton's own pose is left as it was.
    void FillSetupMesh(const MeshAttachment& attachment, Mesh& mesh) const;
    // World matrix of a bone in the setup pose (see Bone::WorldMatrix).
    Matrix4x4 SetupWorldMatrix(int bone) const;

private:
    std::vector<Bone> SetupBones() const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
    Color _color = Color::white();
};

}  // namespace Engine
