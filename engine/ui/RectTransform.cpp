/*
 * Derives a rect from its parent's and turns anchors, pivot and offsets into a local position.
 * Sizes are worked out on each call by walking up the parents, but positions are stored, so
 * Changed marks a redraw and Apply carries the new placement down through the children. An element
 * without a RectTransform parent gets no anchor span, and Apply leaves its local position alone.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/render/RenderChanges.h"

namespace Engine::UI {

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

void RectTransform::Changed() {
    RenderChanges::Mark();
    Apply();
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    Vector2 span{(_anchorMax.x - _anchorMin.x) * pr.width, (_anchorMax.y - _anchorMin.y) * pr.height};
    Vector2 size = span + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The pivot takes only its share of the move, so the opposite edges stay put: with pivot 0.5,
// raising the left offset by 10 narrows the rect by 10 and moves the pivot by 5.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    _sizeDelta = _sizeDelta - d;
    _anchoredPosition = _anchoredPosition + Vector2::Scale(d, Vector2{1, 1} - _pivot);
    Changed();
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    _sizeDelta = _sizeDelta + d;
    _anchoredPosition = _anchoredPosition + Vector2::Scale(d, _pivot);
    Changed();
}

void RectTransform::Set(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size) {
    // Layouts set every child each frame; only a real change may redraw the screen.
    if (aMin == _anchorMin && aMax == _anchorMax && pivot == _pivot && pos == _anchoredPosition &&
        size == _sizeDelta)
        return;
    _anchorMin = aMin, _anchorMax = aMax, _pivot = pivot, _anchoredPosition = pos, _sizeDelta = size;
    Changed();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Matrix4x4 m = localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 l = InverseTransformPoint(world);
    Rect r = rect();
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

void RectTransform::Apply() {
    if (dynamic_cast<const RectTransform*>(parent())) {
        Rect pr = ParentRect();
        Vector2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                  _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
        Vector2 p = pr.min() + Vector2::Scale(a, pr.size()) + _anchoredPosition;
        Vector3 cur = localPosition();
        // Only real moves count as changes, so an idle screen stays idle.
        if (cur.x != p.x || cur.y != p.y) set_localPosition({p.x, p.y, cur.z});
    }
    // Visited even if this position did not change, since a new size alone also moves anchored
    // children.
    for (Transform* c : children())
        if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Apply();
}

}  // namespace Engine::UI
