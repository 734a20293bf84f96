/*
 * Carries one press from pick-up to drop, using events to decide how it ends. OnPointerDown
 * records the finger, the camera and where the object started; Update then moves the object each
 * frame by that record, and OnPointerUp looks up the zone under the finger and raises either
 * OnDrop or OnEndDrag. The two default handlers animate the result with tweens and keep the
 * collider off while the object moves, so the same object isn't grabbed halfway. The start
 * position, scale and parent saved at the press are what the later steps return to, so they must
 * be taken before anything moves or reparents the object.
 */
#include "components/drag/DragController.h"

#include <cmath>
#include <memory>

#include "components/drag/DropController.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::Components {

using Engine::Vector2;
using Engine::Vector3;

namespace {
// Seconds to cover `distance` at `velocity`; a velocity that is not positive snaps at once.
float SnapDuration(float distance, float velocity) { return velocity > 0 ? distance / velocity : 0; }

Vector2 XY(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// Both the hover check in Update and the release in OnPointerUp use this lookup, so the zone shown
// during a drag and the zone dropped on follow the same rule. It doesn't ask whether the zone
// accepts the object; callers do that with CheckDropAvailable.
DropController* DragController::FindDropZone(Vector2 point) {
    // Kept between calls so that the per-frame lookup can reuse its storage; one buffer per
    // thread.
    static thread_local std::vector<Engine::Collider2D*> hits;
    Engine::Physics2D::OverlapPointAll(point, hits, ~(1u << Engine::Physics2D::IgnoreRaycastLayer));
    for (Engine::Collider2D* c : hits)
        if (auto* zone = c->gameObject()->GetComponent<DropController>()) return zone;
    return nullptr;
}

void DragController::Awake() {
    _collider = GetComponent<Engine::Collider2D>();
    if (!_collider)
        Engine::Log::Error("[DragController] " + gameObject()->name() + ": no 2D collider to press", this);
    // Both handlers are static and get the draggable as an argument, so they hold no object of
    // their own.
    OnDrop.Subscribe(&DragController::DefaultDrop);
    OnEndDrag.Subscribe(&DragController::DefaultEndDrag);
}

// A missing collider was only logged in Awake, so it has to be tolerated here.
void DragController::SetColliderEnabled(bool on) {
    if (_collider) _collider->set_enabled(on);
}

void DragController::OnPointerDown(Engine::UI::PointerEventData& e) {
    _pointerId = e.pointerId;
    _eventCamera = e.pressEventCamera;
    Engine::Transform* t = transform();
    _dragStartPosition = XY(t->position());
    _dragStartScale = XY(t->localScale());
    _dragStartParent = t->parent();
    // The offset keeps the grabbed spot under the finger instead of jumping the centre to it. With
    // the object at (2, 1) and a press at (2.5, 1) it is (-0.5, 0), so a finger at (4, 1) later
    // puts the object at (3.5, 1).
    _dragOffset = XY(t->position()) - XY(e.pointerCurrentRaycast.worldPosition);
    // Detaching keeps the world position, so the object doesn't jump. A source with a clone
    // template keeps its parent for the whole drag.
    if (!_cloneTemplate && _reparent) t->SetParent(nullptr, true);
    if (!OnBeginDrag.Empty()) OnBeginDrag.Raise(this);
}

void DragController::Update() {
    if (_pointerId == kNoPress) return;
    const Engine::Touch* touch = nullptr;
    for (const Engine::Touch& t : Engine::Input::Current().touches())
        if (t.fingerId == _pointerId) touch = &t;
    // Without a matching touch or a live camera the object waits where it is; the press stays open
    // until OnPointerUp.
    if (!touch || !_eventCamera) return;
    Vector3 world = _eventCamera->ScreenToWorldPoint({touch->position.x, touch->position.y, 0});
    transform()->set_position({world.x + _dragOffset.x, world.y + _dragOffset.y, 0});
    // The zone is searched at the finger itself, without the drag offset, just as on release. A
    // zone that refuses the object is reported to handlers as null.
    DropController* zone = FindDropZone(XY(world));
    if (zone && !zone->CheckDropAvailable(this)) zone = nullptr;
    if (!OnContinueDrag.Empty()) OnContinueDrag.Raise(this, zone);
}

void DragController::OnPointerUp(Engine::UI::PointerEventData& e) {
    // Cleared before the events are raised, so handlers already see IsPressed as false and Update
    // no longer moves the object against their tweens.
    _pointerId = kNoPress;
    DropController* zone = FindDropZone(XY(e.pointerCurrentRaycast.worldPosition));
    // The old parent comes back before the handlers run; DefaultDrop may then replace it with the
    // zone.
    if (!_cloneTemplate && _reparent) transform()->SetParent(_dragStartParent.get(), true);
    if (zone && zone->CheckDropAvailable(this)) {
        if (!OnDrop.Empty()) OnDrop.Raise(this, zone);
        return;
    }
    if (!OnEndDrag.Empty()) OnEndDrag.Raise(this);
}

void DragController::DefaultDrop(DragController* drag, DropController* drop) {
    if (!drag || !drop) return;
    // Asked before the object is moved, because a zone that doesn't snap to its centre answers
    // with the draggable's current position.
    Vector2 snap = drop->GetSnapPosition(drag);
    Engine::Transform* t = drag->transform();
    if (drag->_cloneTemplate) {
        Engine::App* app = Engine::App::TryCurrent();
        Engine::GameObject* copy = app ? app->Instantiate(drag->_cloneTemplate) : nullptr;
        if (!copy) {
            Engine::Log::Error(
                "[DragController] " + drag->gameObject()->name() + ": the clone template made nothing", drag);
            return;
        }
        // The copy takes over the release position, so this must come before the source is sent
        // back to its start below.
        copy->transform()->set_position(t->position());
        if (auto* copyDrag = copy->GetComponent<DragController>()) {
            // Without its template the copy behaves as an ordinary draggable: its next drop moves
            // the copy itself instead of making another.
            copyDrag->_cloneTemplate = {};
            copyDrag->_endDestroy = true;
        }
        if (drag->_reparent) copy->transform()->SetParent(drop->transform(), true);

        drag->SetColliderEnabled(false);
        t->set_position({drag->_dragStartPosition.x, drag->_dragStartPosition.y, 0});
        t->set_localScale({0, 0, 0});
        // The source's collider comes back once both the pop and the copy's glide are over (or
        // gone: a tween whose object is destroyed ends by its kill).
        struct Pending {
            int left = 2;
            Engine::Ref<DragController> source;
        };
        auto pending = std::make_shared<Pending>();
        pending->source = drag;
        // Runs once for each of the two tweens; only the second call, which brings the count from
        // 2 to 0, enables the source, if it still exists.
        auto oneDone = [pending] {
            if (--pending->left == 0 && pending->source) pending->source->SetColliderEnabled(true);
        };
        Engine::Tweens::Scale(t, Vector3{drag->_dragStartScale.x, drag->_dragStartScale.y, 0},
                              drag->_cancelDuration * 0.5f)
            ->AddOnKill(oneDone);
        Vector3 from = copy->transform()->position();
        // The time follows from the distance: 10 units at a velocity of 5 take 2 seconds.
        Engine::Tweens::Move(copy->transform(), {snap.x, snap.y, 0},
                             SnapDuration(Vector2::Distance(XY(from), snap), drag->_snapVelocity))
            ->AddOnKill(oneDone);
        return;
    }
    if (drag->_reparent) t->SetParent(drop->transform(), true);
    drag->SetColliderEnabled(false);
    // The callback may run after the object is gone, so it holds a Ref it can test rather than a
    // raw pointer.
    Engine::Ref<DragController> self = drag;
    Engine::Tweens::Move(t, {snap.x, snap.y, 0},
                         SnapDuration(Vector2::Distance(XY(t->position()), snap), drag->_snapVelocity))
        ->SetOnComplete([self] {
            if (self) self->SetColliderEnabled(true);
        });
}

void DragController::DefaultEndDrag(DragController* drag) {
    if (!drag) return;
    Engine::Transform* t = drag->transform();
    Engine::Ref<DragController> self = drag;
    drag->SetColliderEnabled(false);
    // Only an object without a template may be destroyed here. A source glides back to its start
    // even with `_endDestroy` set, which is its default.
    if (!drag->_cloneTemplate && drag->_endDestroy) {
        Engine::Tweens::Scale(t, Vector3{0, 0, 0}, drag->_cancelDuration * 0.5f)->SetOnComplete([self] {
            if (self) Engine::Destroy(self->gameObject());
        });
        return;
    }
    Engine::Tweens::Move(t, {drag->_dragStartPosition.x, drag->_dragStartPosition.y, 0},
                         drag->_cancelDuration)
        ->SetOnComplete([self] {
            if (self) self->SetColliderEnabled(true);
        });
}

}  // namespace Pigmo::Minigames::Components
