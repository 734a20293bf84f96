/*
 * Slides a content rect under a viewport by writing its anchored position. Drag events convert the
 * pointer to the viewport's local space and hand the difference to MoveContent, which clamps it to
 * the limits from Range; the move actually made feeds a smoothed velocity. On release that
 * velocity passes to LateUpdate, which glides through the same MoveContent until an edge or a low
 * speed ends it. OnBeginDrag has to run before OnDrag, as it sets the pointer position the first
 * difference is taken from.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

// The content's anchored position range on an axis that keeps it covering the viewport.
void ScrollRect::Range(int axis, float& lo, float& hi) const {
    auto* view = dynamic_cast<RectTransform*>(transform());
    RectTransform* c = content.get();
    lo = hi = 0;
    if (!view || !c) return;
    Rect vr = view->rect(), cr = c->rect();
    float vSize = axis == 0 ? vr.width : vr.height, cSize = axis == 0 ? cr.width : cr.height;
    float pos = axis == 0 ? c->anchoredPosition().x : c->anchoredPosition().y;
    // Content's min edge in viewport space now: its local position plus rect min.
    float cMin = (axis == 0 ? c->localPosition().x + cr.xMin() : c->localPosition().y + cr.yMin());
    float vMin = axis == 0 ? vr.xMin() : vr.yMin();
    float excess = std::max(0.0f, cSize - vSize);
    // anchoredPosition that puts the content's min edge at vMin (hi) or vMin - excess (lo).
    hi = pos + (vMin - cMin);
    // For content 500 wide in a viewport of 300, with the min edges aligned at position 0, hi is 0
    // and lo is -200. Content that fits has no excess, so lo equals hi and leaves it a single
    // position.
    lo = hi - excess;
}

float ScrollRect::NormalizedPosition(int axis) const {
    float lo, hi;
    Range(axis, lo, hi);
    if (hi <= lo || !content) return 0;
    Vector2 p = content->anchoredPosition();
    // With a range of -200 to 0, position -50 gives 50 / 200, or 0.25.
    return Mathf::Clamp01((hi - (axis == 0 ? p.x : p.y)) / (hi - lo));
}
void ScrollRect::SetNormalizedPosition(int axis, float v) {
    float lo, hi;
    Range(axis, lo, hi);
    if (!content) return;
    Vector2 p = content->anchoredPosition();
    (axis == 0 ? p.x : p.y) = hi - Mathf::Clamp01(v) * (hi - lo);
    content->set_anchoredPosition(p);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::set_verticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }

Vector2 ScrollRect::PointerLocal(Vector2 screen) const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    Vector3 w = canvas ? canvas->ScreenToCanvasWorld(screen) : Vector3{screen.x, screen.y, 0};
    Vector3 l = transform()->InverseTransformPoint(w);
    return {l.x, l.y};
}

Vector2 ScrollRect::MoveContent(Vector2 d) {
    RectTransform* c = content.get();
    if (!c) return {};
    Vector2 p = c->anchoredPosition(), n = p;
    float lo, hi;
    if (horizontal) {
        Range(0, lo, hi);
        n.x = std::clamp(p.x + d.x, lo, hi);
    }
    if (vertical) {
        Range(1, lo, hi);
        n.y = std::clamp(p.y + d.y, lo, hi);
    }
    if (n != p) c->set_anchoredPosition(n);
    return n - p;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    _dragging = true;
    _velocity = _dragVelocity = {};
    // From the press, so the distance travelled before the drag began still scrolls.
    _lastPointer = PointerLocal(e.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    Vector2 now = PointerLocal(e.position);
    // This is the move after clamping, so pushing against an edge builds up no speed.
    Vector2 moved = MoveContent(now - _lastPointer);
    _lastPointer = now;
    float dt = App::Current().time().unscaledDeltaTime;
    // Goes halfway to the latest speed: from rest, 8 units in 0.016 s is 500 a second and stores
    // 250.
    if (dt > 0) _dragVelocity = Vector2::Lerp(_dragVelocity, moved / dt, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
    _velocity = inertia ? _dragVelocity : Vector2{};
}

void ScrollRect::LateUpdate() {
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
    float dt = App::Current().time().unscaledDeltaTime;
    if (!(dt > 0)) return;
    Vector2 moved = MoveContent(_velocity * dt);
    // The power makes the slowdown independent of frame length: at 0.135, a speed of 1000 is 135
    // after one second.
    _velocity = _velocity * std::pow(decelerationRate, dt);
    // Stop at an edge or once too slow to see.
    if (moved.x == 0) _velocity.x = 0;
    if (moved.y == 0) _velocity.y = 0;
    if (std::fabs(_velocity.x) < 1 && std::fabs(_velocity.y) < 1) _velocity = {};
}

}  // namespace Engine::UI
