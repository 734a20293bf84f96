/*
 * Shakes a view across the stroke at the last rejected progress, which arrives through the
 * handle's event and is read on enabling.
 */
#include "splines/tracing/DragPointNormal.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Tavo::Game::LearnWrite {

void DragPointNormal::Awake() {
    if (_spline && !_spline->points.empty()) _spline->CopyToWorld(_splineGeometry);
    if (auto* drag = GetComponent<DragPoint>())
        _onIncorrect.Set(drag, drag->OnIncorrectAmount, [this](float amount) { u = amount; });
}

void DragPointNormal::OnEnable() {
    if (_active || !_view || _splineGeometry.points.empty()) return;
    _active = true;
    Engine::Vector3 t = _splineGeometry.GetPointInfo(u).tangent.Normalized();
    // The tangent turned a quarter turn and divided by ten: (1, 0) gives a punch of (0, 0.1).
    _tween = Engine::Tweens::PunchPosition(_view.get(), {-t.y / 10, t.x / 10, 0}, 1, 10, 1, false);
}

void DragPointNormal::OnDisable() {
    // Stopped before the position is reset, so the tween cannot move the view again.
    if (_tween) _tween->Kill(false);
    _tween.reset();
    _active = false;
    if (_view) _view->set_localPosition({0, 0, 0});
}

}  // namespace Tavo::Game::LearnWrite
