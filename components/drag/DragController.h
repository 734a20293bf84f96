#pragma once
// A draggable that needs no input surface: it takes the press on its own collider, follows the
// pressing finger every frame (the device touch with that finger's id, through the press camera;
// the mouse counts only while it acts as a touch), and on release snaps onto the DropController
// under the finger or goes back. With a clone template it stays in place as a source: a drop
// sends a fresh copy gliding onto the zone while the source pops back in at its start; the copies
// are ordinary draggables without a template that shrink away and are destroyed when released
// over nothing. DefaultDrop and DefaultEndDrag are subscribed to OnDrop and OnEndDrag when the
// object is created; owners may add handlers or remove those two.
// A later press of another finger takes the object over; the release of any pointer on it ends
// the drag.
// Designer fields: `_reparent` (true), `_endDestroy` (true), `_snapVelocity` (5 units a second),
// `_cancelDuration` (0.5 s; the pops and the shrink take half), `_cloneTemplate` (none).

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

namespace Pigmo::Minigames::Components {

class DropController;

inline constexpr int32_t kNoPress = std::numeric_limits<int32_t>::min();

class DragController : public Engine::Component,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
public:
    bool _reparent = true;
    bool _endDestroy = true;
    float _snapVelocity = 5;
    float _cancelDuration = 0.5f;
    Engine::Template _cloneTemplate;

    Engine::Event<DragController*> OnBeginDrag;
    Engine::Event<DragController*, DropController*> OnContinueDrag;
    Engine::Event<DragController*> OnEndDrag;
    Engine::Event<DragController*, DropController*> OnDrop;

    bool EndDestroy() const { return _endDestroy; }
    void SetEndDestroy(bool v) { _endDestroy = v; }
    int32_t PointerId() const { return _pointerId; }
    bool IsPressed() const { return _pointerId != kNoPress; }
    Engine::Collider2D* Collider() const { return _collider.get(); }
    Engine::Vector2 DragStartPosition() const { return _dragStartPosition; }

    static void DefaultDrop(DragController* drag, DropController* drop);
    static void DefaultEndDrag(DragController* drag);
    // The drop zone at a world point: the first collider there, on every layer but the one that
    // ignores raycasts, whose object has a DropController.
    static DropController* FindDropZone(Engine::Vector2 point);

    void Awake() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void Update() override;

private:
    void SetColliderEnabled(bool on);

    Engine::Ref<Engine::Collider2D> _collider;
    int32_t _pointerId = kNoPress;
    Engine::Ref<Engine::Camera> _eventCamera;
    Engine::Vector2 _dragOffset;
    Engine::Vector2 _dragStartPosition;
    Engine::Vector2 _dragStartScale;
    Engine::Ref<Engine::Transform> _dragStartParent;
};

}  // namespace Pigmo::Minigames::Components
