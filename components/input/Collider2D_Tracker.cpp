/*
 * Moves a picked-up object forward along a straight line by projecting the finger onto it.
 * OnBeginDrag fixes the line's start, unit direction and length, OnDrag raises `_currentDist` and
 * places the object from it, and OnEndDrag finishes the track or leaves the object where it is. A
 * set `_track` means an object is being pushed; Forget clears it before the finishing callbacks
 * run.
 */
#include "components/input/Collider2D_Tracker.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr float kMinLength = 0.00001f;
}  // namespace

// Dot product with the unit direction, so sideways movement does not count: from start (1, 0)
// along (1, 0), the point (4, 5) gives 3. The result is not clamped; it is negative before the
// start and exceeds the length past the end.
float Collider2D_Tracker::Distance(Vector2 p) const {
    return _dir.x * (p.x - _start.x) + _dir.y * (p.y - _start.y);
}

void Collider2D_Tracker::Forget() {
    _track.reset();
    _trackCollider.reset();
}

void Collider2D_Tracker::OnBeginDrag(Engine::UI::PointerEventData& e) {
    // The pointer is taken before the hit test, so a finger that finds no track still owns the
    // surface until it lifts; OnDrag ignores it through the empty `_track`.
    if (!TryTakePointer(e)) return;
    Vector2 pointer = WorldPoint(e);
    Engine::Collider2D* collider = nullptr;
    ICollider2D_Track* track = HitTest<ICollider2D_Track>(pointer, &collider);
    if (!track) return;
    const TrackData* data = track->GetTrackData();
    if (!data || !data->StartPos || !data->EndPos) {
        Engine::Log::Warning(
            "[Collider2D_Tracker] " + collider->gameObject()->name() + ": no track; not picked up", this);
        return;
    }
    Engine::Transform* t = collider->transform();
    Vector3 p = t->position();
    _start = data->StartPos->position();
    _end = data->EndPos->position();
    Vector2 along{_end.x - _start.x, _end.y - _start.y};
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    if (length < kMinLength) {
        Engine::Log::Warning("[Collider2D_Tracker] " + collider->gameObject()->name() +
                                 ": the track's ends coincide; not picked up",
                             this);
        return;
    }
    // Keeps the object from jumping to the finger: the gap at pick-up is added to each later
    // pointer position.
    _trackOffset = Vector2{p.x, p.y} - pointer;
    _dir = {along.x / length, along.y / length};
    _targetDist = length;
    _currentDist = Distance({p.x, p.y});
    if (!(_targetDist > _currentDist)) return;  // at or past the end already

    _track = track;
    _trackCollider = collider;
    collider->set_enabled(false);
    _track->OnPointerTrackBegin(_currentDist);
    if (_track && !TrackBegin.Empty()) TrackBegin.Raise(_track.get(), _currentDist);
}

void Collider2D_Tracker::OnDrag(Engine::UI::PointerEventData& e) {
    if (!IsOwner(e) || !_track) return;
    float d = Distance(WorldPoint(e) + _trackOffset);
    if (!(d > _currentDist)) return;  // never back
    _currentDist = d;
    // Local weak copies, since a handler may destroy the object or its collider between the calls
    // below.
    InterfaceRef<ICollider2D_Track> track = _track;
    Engine::Ref<Engine::Collider2D> collider = _trackCollider;
    if (d <= _targetDist) {
        track->OnPointerTrack(d);
        if (track && !Track.Empty()) Track.Raise(track.get(), _currentDist);
        if (collider)
            collider->transform()->set_position(
                {_start.x + _currentDist * _dir.x, _start.y + _currentDist * _dir.y, 0});
        return;
    }
    _currentDist = _targetDist;
    // Cleared before the completion callbacks, so further drags and the release of the same finger
    // find no track and cannot complete it twice.
    Forget();
    track->OnPointerTrackComplete();
    if (track && !TrackComplete.Empty()) TrackComplete.Raise(track.get());
    if (collider) collider->transform()->set_position(_end);
}

void Collider2D_Tracker::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!ReleasePointer(e)) return;
    InterfaceRef<ICollider2D_Track> track = _track;
    Engine::Ref<Engine::Collider2D> collider = _trackCollider;
    Forget();
    if (!track || !collider) return;
    float d = Distance(WorldPoint(e) + _trackOffset);
    // With a length of 5 and a threshold of 0.8, a release at 4 finishes the track and one at 3.9
    // does not.
    if (d / _targetDist >= _autoFinish) {
        Engine::Ref<Collider2D_Tracker> self = this;
        Engine::Ref<Engine::Transform> moved = collider->transform();
        // Copied because another pick-up during the slide would overwrite `_end`.
        Vector3 end = _end;
        Engine::Tweens::Move(moved.get(), end, kFinishDuration)->SetOnComplete([self, track, moved, end] {
            if (moved) moved->set_position(end);
            if (track) track->OnPointerTrackComplete();
            if (self && track && !self->TrackComplete.Empty()) self->TrackComplete.Raise(track.get());
        });
        return;
    }
    float reached = _currentDist;
    track->OnPointerTrackEnd(reached);
    if (track && !TrackEnd.Empty()) TrackEnd.Raise(track.get(), reached);
    // Turned on again only on this path, so the next hit test can find the object; a new pick-up
    // measures its distance afresh from its position.
    if (collider) collider->set_enabled(true);
}

}  // namespace Pigmo::Minigames::Components
