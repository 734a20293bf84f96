#pragma once
// Objects pushed forward along a straight track under Collider2D_Tracker. A TrackData names the
// track's two ends; it runs in the x-y plane from the world position of StartPos to that of
// EndPos. `t` is a distance along the track from its start, in world units.

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Components {

class TrackData {
public:
    TrackData(Engine::Transform* startPos, Engine::Transform* endPos) : StartPos(startPos), EndPos(endPos) {}
    Engine::Ref<Engine::Transform> StartPos;
    Engine::Ref<Engine::Transform> EndPos;
};

class ICollider2D_Track {
public:
    virtual ~ICollider2D_Track() = default;
    // None for an object without a track (it is never picked up).
    virtual const TrackData* GetTrackData() const = 0;
    virtual void OnPointerTrackBegin(float t) = 0;
    virtual void OnPointerTrack(float t) = 0;
    virtual void OnPointerTrackEnd(float t) = 0;
    virtual void OnPointerTrackComplete() = 0;
};

}  // namespace Pigmo::Minigames::Components
