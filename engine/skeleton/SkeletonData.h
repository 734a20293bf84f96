#pragma once
// The setup data of a 2D skeleton, shared by every instance: bones (parents before children),
// slots in setup draw order, a default skin of region and mesh attachments, event kinds and
// animations, plus the atlases the attachments draw from. Loaded from the project's own JSON
// format by SkeletonJson; immutable after loading. Angles are in degrees, counter-clockwise.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"

namespace Engine {

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::string attachmentName;  // the setup attachment; "" shows nothing
};

struct SkeletonEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum class AttachmentKind { Region, Mesh };

class Attachment {
public:
    explicit Attachment(AttachmentKind kind) : _kind(kind) {}
    virtual ~Attachment() = default;
    AttachmentKind kind() const { return _kind; }
    bool isMesh() const { return _kind == AttachmentKind::Mesh; }

    std::string name;
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;
    Color color = Color::white();

private:
    AttachmentKind _kind;
};

// A quad placed in its bone's space.
class RegionAttachment : public Attachment {
public:
    RegionAttachment() : Attachment(AttachmentKind::Region) {}
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Corners in bone space, counter-clockwise from bottom-left, and their page uvs.
    Vector2 offsets[4];
    Vector2 uvs[4];
    void UpdateOffsets();
};

// A triangle mesh. Unweighted vertices sit in the slot bone's space; weighted ones list, per
// vertex, the bones that move it with the vertex position in each bone's space and a weight.
class MeshAttachment : public Attachment {
public:
    MeshAttachment() : Attachment(AttachmentKind::Mesh) {}
    struct Weight {
        int bone;
        float x, y, weight;
    };
    bool IsWeighted() const { return !weightStart.empty(); }
    int vertexCount() const { return int(uvs.size()); }

    std::vector<Vector2> vertices;   // unweighted
    std::vector<Weight> weights;     // weighted: all vertices' weights, in vertex order
    std::vector<int> weightStart;    // weighted: first weight of vertex i; one extra entry at the end
    std::vector<Vector2> regionUVs;  // as authored, 0..1 over the region
    std::vector<Vector2> uvs;        // page uvs
    std::vector<int> triangles;
};

class Skin {
public:
    std::string name = "default";
    // Null when the slot has no attachment of that name.
    const Attachment* GetAttachment(int slot, const std::string& name) const;
    void SetAttachment(int slot, const std::string& name, std::shared_ptr<Attachment> attachment);
    const std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>>& attachments() const {
        return _map;
    }

private:
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>> _map;
};

class SkeletonData {
public:
    std::string name;
    std::vector<std::shared_ptr<Atlas>> atlases;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    Skin defaultSkin;
    std::vector<SkeletonEventData> events;
    std::vector<Animation> animations;

    const BoneData* FindBone(const std::string& name) const;
    const SlotData* FindSlot(const std::string& name) const;
    const SkeletonEventData* FindEvent(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
};

// A skeleton document under content/ ("type": "SkeletonData"), with its atlases loaded.
class SkeletonDataAsset : public Asset {
public:
    std::shared_ptr<SkeletonData> data;
    // The skeleton data itself (the document's name).
    SkeletonData* GetSkeletonData() const { return data.get(); }
    // The primary material of the first atlas's first page, or null.
    MaterialPtr PrimaryMaterial() const;
};

using SkeletonDataAssetPtr = std::shared_ptr<SkeletonDataAsset>;

}  // namespace Engine
