#pragma once
// A skeleton animation: timelines of keyed bone rotation, translation and scale, slot attachment
// and slot color, plus timed events. A key's curve shapes the way to the next key: linear,
// stepped (hold until the next key) or a cubic bezier given by two control points in 0..1.
// Bone values are offsets from the setup pose (rotation and translation added, scale multiplied).

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

class Skeleton;
struct SkeletonEventData;

enum class CurveKind { Linear, Stepped, Bezier };

struct CurveKey {
    float time = 0;
    CurveKind curve = CurveKind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // How far (0..1) the value has moved towards the next key at fraction `t` of the interval.
    float Percent(float t) const;
};

struct ValueKey : CurveKey {
    float x = 0, y = 0;  // rotation uses x only
};
struct ColorKey : CurveKey {
    Color color = Color::white();
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // "" hides the slot's attachment
};

enum class BoneProperty { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<ValueKey> keys;
};
struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};
struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

// An event as keyed in an animation: its kind and the values it carries at that key.
struct SkeletonEvent {
    const SkeletonEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    const std::string& name() const;
};

class Animation {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAttachmentTimeline> attachments;
    std::vector<SkeletonEvent> events;  // by time

    // Poses the skeleton at `time` (seconds from the animation's start, already wrapped).
    void Apply(Skeleton& skeleton, float time) const;
    // Puts what this animation keys back to the setup pose.
    void ResetKeyed(Skeleton& skeleton) const;
    // Calls f(event) for each event with after < time <= upTo (an event at 0 fires for after < 0).
    template <class F>
    void ForEachEvent(float after, float upTo, F&& f) const {
        for (const auto& e : events)
            if (e.time > after && e.time <= upTo) f(e);
    }
};

}  // namespace Engine
