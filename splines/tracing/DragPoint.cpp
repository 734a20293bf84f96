/*
 * Turns finger moves into progress along a stroke. Awake copies the stroke to world space and
 * subscribes to the pointer events; after that a drag position runs through Raycast and
 * ApplyThumbProjection, which either moves the handle and raises the new progress or reports the
 * move and cuts the drag. Clicks skip the projection and set progress straight to 1.
 */
#include "splines/tracing/DragPoint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Geometry.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Game::LearnWrite {

using Engine::Vector2;
using Engine::Vector3;

void DragPoint::Awake() {
    _dragPoint = GetComponent<DragPointEvents>();
    if (!_spline || _spline->points.empty()) {
        Engine::Log::Error("[DragPoint] " + gameObject()->name() + ": no stroke to trace", this);
        // Leaving here means no subscriptions are made and _ready stays false, so
        // ApplyThumbProjection ignores calls from outside too.
        return;
    }
    _spline->CopyToWorld(_splineGeometry);
    _camera = Engine::Camera::main();
    if (_dragPoint) {
        _onDrag.Set(_dragPoint.get(), _dragPoint->drag, [this](Vector2 p) { ThumbOnDrag(p); });
        _onClick.Set(_dragPoint.get(), _dragPoint->click, [this](Vector2 p) { ThumbOnClick(p); });
    }
    transform()->set_position(_splineGeometry.GetPoint(0).position);
    if (auto* oneClick = GetComponent<DragPointOneClickEvent>())
        _onOneClick.Set(oneClick, oneClick->OnClick, [this] { SetAmount(1); });
    _ready = true;
}

void DragPoint::SetAmount(float amount) {
    // Stored before raising, so a listener that reads Amount() gets the new value.
    _amount = amount;
    OnUpdateAmount.Raise(amount);
}

void DragPoint::UpdateAmount(float amount) { SetAmount(amount); }

void DragPoint::ThumbOnClick(Vector2) {
    if (_pointShape) SetAmount(1);
}

void DragPoint::ThumbOnDrag(Vector2 p) {
    Vector2 w = Raycast(_camera.get(), {p.x, p.y, 0});
    ApplyThumbProjection({w.x, w.y, 0}, true);
}

Vector2 DragPoint::Raycast(const Engine::Camera* mainCamera, Vector3 screenPosition) {
    if (!mainCamera) return {};
    Engine::Ray ray = mainCamera->ScreenPointToRay(screenPosition);
    Engine::Plane plane({0, 0, 1}, {0, 0, 0});
    float enter = 0;
    plane.Raycast(ray, enter);  // the entry distance counts even behind the camera; parallel gives 0
    Vector3 hit = ray.GetPoint(enter);
    return {hit.x, hit.y};
}

void DragPoint::ApplyThumbProjection(Vector3 worldP, bool limit) {
    if (!_ready || _amount >= 1) return;
    Splines::Core::BezierCurvesProjection p;
    // The window keeps the search near the current progress, so a stroke that crosses itself does
    // not pull the handle onto a distant part: at 0.5 the default ranges search 0.45 to 0.55.
    if (!_splineGeometry.WindowProjection(worldP, _amount - _backwardRange, _amount + _forwardRange, p)) {
        if (_dragPoint) _dragPoint->ResetDrag();
        return;
    }
    float b = std::clamp(_splineGeometry.GetLocationU({p.index, p.u}), 0.0f, 1.0f);
    bool accept;
    if (_softError) {
        // With soft errors a step back is dropped silently and the distance from the stroke is not
        // checked, so nothing reaches the rejection below.
        if (b < _amount) return;
        accept = true;
    } else if (limit && p.distance > _widthRange) {
        accept = false;
    } else if (b >= _amount) {
        accept = true;
    } else if (_amount - b <= _backThreshold) {
        // From 0.5, a result of 0.47 is 0.03 back, within the default 0.15: the handle stays and
        // the drag goes on.
        return;
    } else {
        accept = false;
    }
    if (accept) {
        // Moved before the progress is raised, so listeners find the handle already in its new
        // place.
        transform()->set_position(p.projection);
        SetAmount(b);
        return;
    }
    OnIncorrectAmount.Raise(b);
    if (_dragPoint) _dragPoint->ResetDrag();
}

}  // namespace Tavo::Game::LearnWrite
