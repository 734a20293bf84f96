#pragma once
// The rectangle of a UI element inside its parent's: anchors (normalised corners in the parent),
// pivot, anchored position (pivot relative to the anchor reference) and size delta (size beyond
// the anchors' span); offsetMin/offsetMax are the same edges measured from the anchors. Every
// change places this transform's local position and re-places its children at once.

#include "engine/math/Geometry.h"
#include "engine/scene/Transform.h"

namespace Engine::UI {

class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void set_anchorMin(Vector2 v) {
        if (v != _anchorMin) _anchorMin = v, Changed();
    }
    Vector2 anchorMax() const { return _anchorMax; }
    void set_anchorMax(Vector2 v) {
        if (v != _anchorMax) _anchorMax = v, Changed();
    }
    Vector2 pivot() const { return _pivot; }
    void set_pivot(Vector2 v) {
        if (v != _pivot) _pivot = v, Changed();
    }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void set_anchoredPosition(Vector2 v) {
        if (v != _anchoredPosition) _anchoredPosition = v, Changed();
    }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void set_sizeDelta(Vector2 v) {
        if (v != _sizeDelta) _sizeDelta = v, Changed();
    }
    Vector2 offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const {
        return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot);
    }
    void set_offsetMax(Vector2 v);
    // Sets anchors, pivot, position and size together (one placement).
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);

    // The rectangle in local units around the pivot.
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Whether a world point falls inside the rectangle.
    bool ContainsWorldPoint(Vector3 world) const;

    // Places this element (and its children) from the parent's rectangle.
    void Apply();

private:
    void Changed();
    Rect ParentRect() const;
    Vector2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition, _sizeDelta{100, 100};
};

}  // namespace Engine::UI
