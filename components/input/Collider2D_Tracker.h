#pragma once
// A surface for objects that may only be pushed forward along a straight track: the object under
// the finger follows the finger's projection onto its track (plus the offset taken at pick-up)
// but never moves back; pushed past the end it snaps there and completes at once, during the
// drag. Let go at or beyond `_autoFinish` of the track's length (judged from the release point,
// which may lie behind the farthest point reached) it slides to the end over 0.1 s and completes;
// let go before, it stays at the farthest distance reached and can be picked up there again. A
// completed object keeps its collider off. Pointer ownership: Collider2DSurface (the owning
// finger stays the owner until it lifts, also after a completion); no clicks are forwarded.
// An object at or past the end is not picked up; nor is one on a track shorter than 0.00001
// (logged: its ends coincide) or one without a track.
// Designer fields: `_raycastMask`, `_autoFinish` (0.8).

#include "components/input/Collider2DSurface.h"
#include "components/input/ICollider2D_Track.h"
#include "components/input/InterfaceRef.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Tracker : public Collider2DSurface,
                           public Engine::UI::IBeginDragHandler,
                           public Engine::UI::IDragHandler,
                           public Engine::UI::IEndDragHandler {
public:
    float _autoFinish = 0.8f;

    Engine::Event<ICollider2D_Track*, float> TrackBegin;
    Engine::Event<ICollider2D_Track*, float> Track;
    Engine::Event<ICollider2D_Track*, float> TrackEnd;
    Engine::Event<ICollider2D_Track*> TrackComplete;

    static constexpr float kFinishDuration = 0.1f;

    ICollider2D_Track* Tracked() const { return _track.get(); }
    float CurrentDist() const { return _currentDist; }
    float TargetDist() const { return _targetDist; }

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;

private:
    float Distance(Engine::Vector2 p) const;
    void Forget();

    InterfaceRef<ICollider2D_Track> _track;
    Engine::Ref<Engine::Collider2D> _trackCollider;
    float _currentDist = 0;
    float _targetDist = 0;
    Engine::Vector2 _trackOffset;
    Engine::Vector2 _dir;
    // The track's ends at pick-up.
    Engine::Vector3 _start, _end;
};

}  // namespace Pigmo::Minigames::Components
