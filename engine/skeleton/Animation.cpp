/*
 * Poses a skeleton from keyframe timelines. For each timeline, Apply finds the key at the given
 * time with KeyAt, gets the eased fraction towards the next key from Blend, and writes the mixed
 * value to the bone or slot; attachments switch without blending. Bone values are relative to the
 * setup pose, so repeated calls don't add up. ResetKeyed puts back the setup state of whatever the
 * timelines refer to.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace Engine {

namespace {

// Index of the last key at or before `time` (0 when time is before the first key).
template <class K>
size_t KeyAt(const std::vector<K>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1 and 2 and time 1, upper_bound gives index 2 and
    // the result is 1; of keys with equal times the last one wins.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

// The fraction of the way from key i to key i + 1 at `time`, shaped by key i's curve.
template <class K>
float Blend(const std::vector<K>& keys, size_t i, float time) {
    // Zero before the first key and from the last key on, so the end values are held rather than
    // extrapolated.
    if (i + 1 >= keys.size() || time <= keys[i].time) return 0;
    float span = keys[i + 1].time - keys[i].time;
    if (span <= 0) return 1;
    return keys[i].Percent(std::min(1.0f, (time - keys[i].time) / span));
}

// One coordinate of a cubic curve from 0 to 1 with inner control values p1 and p2. For p1 0, p2 1
// and s 0.5 it gives 0.375 + 0.125 = 0.5.
float Bezier(float p1, float p2, float s) {
    float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

float CurveKey::Percent(float t) const {
    switch (curve) {
        case CurveKind::Stepped:
            return 0;
        case CurveKind::Linear:
            return t;
        case CurveKind::Bezier: {
            // x(s) is monotonic for control x in 0..1: bisection finds s with x(s) = t.
            float lo = 0, hi = 1, s = t;
            // Twenty halvings narrow s to about a millionth.
            for (int i = 0; i < 20; ++i) {
                s = (lo + hi) * 0.5f;
                if (Bezier(cx1, cx2, s) < t)
                    lo = s;
                else
                    hi = s;
            }
            return Bezier(cy1, cy2, s);
        }
    }
    return t;
}

const std::string& SkeletonEvent::name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return data ? data->name : none;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bonesOut = skeleton.bones();
    for (const auto& tl : bones) {
        if (tl.keys.empty()) continue;
        Bone& bone = bonesOut[size_t(tl.bone)];
        const BoneData& setup = bone.data();
        size_t i = KeyAt(tl.keys, time);
        const ValueKey& k0 = tl.keys[i];
        float f = Blend(tl.keys, i, time);
        // At the last key this is the same key again, which avoids reading past the end.
        const ValueKey& k1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)];
        float vx = k0.x + (k1.x - k0.x) * f, vy = k0.y + (k1.y - k0.y) * f;
        switch (tl.property) {
            case BoneProperty::Rotate:
                // Rotation and translation are offsets, scale is a factor: setup 30 with key 15
                // gives 45, while setup scale 2 with key 1.5 gives 3.
                bone.rotation = setup.rotation + vx;
                break;
            case BoneProperty::Translate:
                bone.x = setup.x + vx;
                bone.y = setup.y + vy;
                break;
            case BoneProperty::Scale:
                bone.scaleX = setup.scaleX * vx;
                bone.scaleY = setup.scaleY * vy;
                break;
        }
    }
    auto& slots = skeleton.slots();
    for (const auto& tl : colors) {
        if (tl.keys.empty()) continue;
        size_t i = KeyAt(tl.keys, time);
        float f = Blend(tl.keys, i, time);
        const Color& c1 = tl.keys[std::min(i + 1, tl.keys.size() - 1)].color;
        slots[size_t(tl.slot)].color = Color::Lerp(tl.keys[i].color, c1, f);
    }
    for (const auto& tl : attachments) {
        if (tl.keys.empty()) continue;
        const auto& key = tl.keys[KeyAt(tl.keys, time)];
        if (time < key.time) continue;  // before the first key the slot keeps what it shows
        skeleton.SetAttachment(tl.slot, key.name);
    }
}

// Unlike Apply, this doesn't skip timelines without keys: their bones and slots are reset too.
void Animation::ResetKeyed(Skeleton& skeleton) const {
    for (const auto& tl : bones) skeleton.bones()[size_t(tl.bone)].SetToSetupPose();
    for (const auto& tl : colors) {
        Slot& s = skeleton.slots()[size_t(tl.slot)];
        s.color = s.data().color;
    }
    for (const auto& tl : attachments)
        skeleton.SetAttachment(tl.slot, skeleton.slots()[size_t(tl.slot)].data().attachmentName);
}

}  // namespace Engine
