/*
 * Finishes a nearly traced stroke by itself. Progress reported by DragPoint is remembered, the end
 * of a drag tests it, and LateUpdate then drives the handle through DragPoint::UpdateAmount, whose
 * event feeds the new progress back here.
 */
#include "splines/tracing/DragPointAutoComplete.h"

#include "engine/scene/GameObject.h"

namespace Tavo::Game::LearnWrite {

void DragPointAutoComplete::Awake() {
    _dragPoint = GetComponent<DragPoint>();
    if (_dragPoint)
        _onUpdate.Set(_dragPoint.get(), _dragPoint->OnUpdateAmount,
                      [this](float a) { UpdateAmountHandler(a); });
    if (auto* events = GetComponent<DragPointEvents>())
        _onDragEnd.Set(events, events->dragEnd, [this](Engine::Vector2 p) { TryComplete(p); });
    if (_spline && !_spline->points.empty()) _spline->CopyToWorld(_splineGeometry);
}

void DragPointAutoComplete::TryComplete(Engine::Vector2) {
    if (_amount >= 1 || _amount < _autoCompleteCondition) return;
    // The initial -1 becomes 1, so LateUpdate computes 1 + _animatorAmount * 0 = 1 whatever the
    // animator amount is.
    if (_startAmount <= -1) _startAmount = 1;
    _completeActive = true;
}

void DragPointAutoComplete::LateUpdate() {
    if (!_completeActive || !_dragPoint || _splineGeometry.points.empty()) return;
    float amount = _startAmount + _animatorAmount * (1 - _startAmount);
    _dragPoint->UpdateAmount(amount);
    _dragPoint->transform()->set_position(_splineGeometry.GetPointInfo(amount).position);
}

}  // namespace Tavo::Game::LearnWrite
