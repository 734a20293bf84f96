#pragma once
// A scroll view: dragging moves `content` inside this rect (the viewport) along the enabled axes,
// kept inside its bounds; on release it glides on with the drag's velocity, slowed by
// decelerationRate per second, when inertia is on. Normalised positions run 0..1 (0 is the left
// or bottom end).

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    float horizontalNormalizedPosition() const;
    void set_horizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void set_verticalNormalizedPosition(float v);
    Vector2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    Vector2 PointerLocal(Vector2 screen) const;
    // Moves content by `d` canvas units, clamped; returns the applied move.
    Vector2 MoveContent(Vector2 d);
    void Range(int axis, float& lo, float& hi) const;
    // 0 at the content's high end, 1 at its low end, on axis 0 (x) or 1 (y).
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float v);
    bool _dragging = false;
    Vector2 _lastPointer, _velocity, _dragVelocity;
};

}  // namespace Engine::UI
