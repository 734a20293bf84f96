/*
 * Computes the corners and uvs of region attachments and answers lookups in skeleton data. Name
 * searches run linearly and give the first match or null; the pointers lead into the data's own
 * vectors, so changing those vectors can invalidate them.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

// The results are stored, so this must run again after a change to size, scale, rotation, position
// or region. For a 10 by 4 region turned 90 degrees at the origin, corner (-5, -2) lands on (2,
// -5).
void RegionAttachment::UpdateOffsets() {
    float hw = width * scaleX * 0.5f, hh = height * scaleY * 0.5f;
    float r = rotation * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i)
        offsets[i] = {x + corners[i].x * cs - corners[i].y * sn, y + corners[i].x * sn + corners[i].y * cs};
    if (region) {
        // Same corner order as above, so uvs[i] belongs to offsets[i].
        const Vector2 st[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) uvs[i] = region->PageUV(st[i]);
    }
}

const Attachment* Skin::GetAttachment(int slot, const std::string& name) const {
    auto it = _map.find({slot, name});
    return it == _map.end() ? nullptr : it->second.get();
}

void Skin::SetAttachment(int slot, const std::string& name, std::shared_ptr<Attachment> attachment) {
    _map[{slot, name}] = std::move(attachment);
}

const BoneData* SkeletonData::FindBone(const std::string& n) const {
    for (const auto& b : bones)
        if (b.name == n) return &b;
    return nullptr;
}
const SlotData* SkeletonData::FindSlot(const std::string& n) const {
    for (const auto& s : slots)
        if (s.name == n) return &s;
    return nullptr;
}
const SkeletonEventData* SkeletonData::FindEvent(const std::string& n) const {
    for (const auto& e : events)
        if (e.name == n) return &e;
    return nullptr;
}
const Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (const auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

MaterialPtr SkeletonDataAsset::PrimaryMaterial() const {
    if (!data || data->atlases.empty() || !data->atlases[0] || data->atlases[0]->pages.empty())
        return nullptr;
    return data->atlases[0]->pages[0].material;
}

}  // namespace Engine
