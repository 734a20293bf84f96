#pragma once
// What the collider input surfaces share: a large 2D collider over the play area receives the
// event system's pointer events, and the surface looks for the real objects under the pointer
// itself with a layer-masked point query, taking the first acceptable collider in the query's
// order (topmost drawn first, see Physics2D). One pointer owns the surface from its begin-drag
// (even over nothing) until its end-drag; other pointers' drags are ignored meanwhile. Clicks
// are forwarded to the first Collider2D_Button under the point, and only while the surface is
// free: the event system delivers a release's click before its end-drag, so a drag that ends
// over a button never clicks it.
// Surfaces are base objects, so an owner can switch any of them on and off with SetActive.
// Designer field: `_raycastMask` (a layer bit set, nothing by default).

#include <cstdint>
#include <limits>
#include <vector>

#include "components/objects/BaseObject.h"
#include "engine/math/Vector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Pigmo::Minigames::Components {

inline constexpr int32_t kNoPointer = std::numeric_limits<int32_t>::max();

class Collider2D_Button;

class Collider2DSurface : public BaseObject {
public:
    uint32_t _raycastMask = 0;

    int32_t PointerId() const { return _pointerId; }
    bool IsFree() const { return _pointerId == kNoPointer; }

    // The first component of type T on the objects of the colliders under `point` (within
    // `_raycastMask`), or null; `collider` receives its collider.
    template <class T>
    T* HitTest(Engine::Vector2 point, Engine::Collider2D** collider = nullptr) {
        Query(point);
        for (Engine::Collider2D* c : _hits)
            if (T* found = c->gameObject()->GetComponent<T>()) {
                if (collider) *collider = c;
                return found;
            }
        if (collider) *collider = nullptr;
        return nullptr;
    }
    // The colliders under `point` in query order; valid until the next query.
    const std::vector<Engine::Collider2D*>& Query(Engine::Vector2 point);

    static Engine::Vector2 WorldPoint(const Engine::UI::PointerEventData& e) {
        return {e.pointerCurrentRaycast.worldPosition.x, e.pointerCurrentRaycast.worldPosition.y};
    }

protected:
    // Begin-drag: takes the surface for the event's pointer when it is free.
    bool TryTakePointer(const Engine::UI::PointerEventData& e);
    bool IsOwner(const Engine::UI::PointerEventData& e) const { return e.pointerId == _pointerId; }
    // End-drag of the owner: frees the surface; false for another pointer.
    bool ReleasePointer(const Engine::UI::PointerEventData& e);
    // Click forwarding; dropped while the surface is owned.
    void ForwardClick(Engine::UI::PointerEventData& e);

    int32_t _pointerId = kNoPointer;

private:
    std::vector<Engine::Collider2D*> _hits;
};

}  // namespace Pigmo::Minigames::Components
