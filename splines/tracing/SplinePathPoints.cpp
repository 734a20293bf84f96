/*
 * Drives a stroke's guide dots from progress values. The handler places each dot on the stroke
 * once and then hides dots as the handle's events arrive, while the builder and the blink
 * animation turn an amount into a dot index every late update and act only when that index
 * changes. Dots are hidden and shown by scale, or faded by sprite.
 */
#include "splines/tracing/SplinePathPoints.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "splines/core/SplineMath.h"

namespace Tavo::Game::LearnWrite {

namespace {
// Nearest integer, halves to the even neighbour; non-finite values give 0.
int RoundEven(float v) { return Splines::Core::TruncToInt(std::nearbyint(v)); }
}  // namespace

void SplinePathPointsHandler::Awake() {
    if (!_pointsParent) _pointsParent = transform();
    if (_spline && !_spline->points.empty()) _spline->CopyToWorld(_splineGeometry);
    float a = 0;
    for (Engine::Transform* child : _pointsParent->children()) {
        Splines::Core::BezierCurvesProjection p;
        // The previous dot's progress centres the window, so children must follow stroke order; a
        // dot out of order would also shift the search for those after it.
        if (!_splineGeometry.points.empty())
            _splineGeometry.WindowProjection(child->position(), a - _backRange, a + _forwardRange, p);
        // Without a stroke all dots get progress 0, so the first update of 0 or more hides all but
        // the last.
        a = _splineGeometry.points.empty() ? 0 : _splineGeometry.GetLocationU({p.index, p.u});
        _points.push_back({child, std::clamp(a, 0.0f, 1.0f)});
    }
    if (_dragPoint)
        _onUpdate.Set(_dragPoint.get(), _dragPoint->OnUpdateAmount,
                      [this](float v) { UpdateAmountHandler(v); });
}

void SplinePathPointsHandler::UpdateAmountHandler(float amount) {
    // A loop, because one update can pass several dots: with dots at 0, 0.3 and 0.6, an amount of
    // 0.7 hides the first two and stops at index 2.
    while (_lastPointIndex + 1 < int(_points.size()) &&
           amount >= _points[size_t(_lastPointIndex) + 1].projection) {
        if (auto& t = _points[size_t(_lastPointIndex)].point) t->set_localScale({});
        ++_lastPointIndex;
    }
}

void SplinePathPointBuilderAmount::Awake() {
    if (!_pointParent) _pointParent = transform();
    for (Engine::Transform* child : _pointParent->children()) {
        // The scale is saved before the next line collapses it; LateUpdate needs it to show the
        // dot.
        _points.push_back({child->localScale(), child});
        child->set_localScale({});
    }
}

void SplinePathPointBuilderAmount::LateUpdate() {
    // With no dots, size() - 1 would wrap round to a huge number.
    if (_points.empty()) return;
    // With five dots, 0.4 * 4 = 1.6 gives dot 2.
    int target = RoundEven(_amount * float(_points.size() - 1));
    if (target == _eqIndex) return;
    // Going back only lowers the index; when the amount grows again, dots already shown just get
    // the same scale once more.
    if (target < _eqIndex) {
        _eqIndex = target;
        return;
    }
    // Starts at 0 when the index is still -1, and the size check stops an amount above 1 from
    // running past the list.
    for (int i = std::max(_eqIndex, 0); i <= target && i < int(_points.size()); ++i)
        if (auto& t = _points[size_t(i)].pointTransform) t->set_localScale(_points[size_t(i)].initScale);
    _eqIndex = target;
}

void SplinePathSimplePoint::BlinkOn() {
    if (_main) Engine::Tweens::Fade(_main.get(), 1, 0.1f);
}

void SplinePathSimplePoint::BlinkOff() {
    if (_main) Engine::Tweens::Fade(_main.get(), 0, 0.1f);
}

void SplinePathPointsBlinkAnimation::Awake() {
    if (!_pointsParent) _pointsParent = transform();
    for (auto* p : _pointsParent->gameObject()->GetComponentsInChildren<SplinePathSimplePoint>())
        _points.push_back(p);
}

void SplinePathPointsBlinkAnimation::LateUpdate() {
    if (_points.empty()) return;
    _amount = std::fmod(_amount + _velocity * Engine::Time::deltaTime(), 1.0f);
    // A NaN would otherwise stay in _amount for good, as each frame adds to it.
    if (!std::isfinite(_amount)) _amount = 0;
    int i = RoundEven(_amount * float(_points.size() - 1));
    if (i == _eqIndex) return;
    // _lastIndex starts at 0, so the first switch fades dot 0 out even if it is the one to light;
    // fading in comes second for that case.
    if (auto& last = _points[size_t(_lastIndex)]) last->BlinkOff();
    if (auto& now = _points[size_t(i)]) now->BlinkOn();
    _lastIndex = _eqIndex = i;
}

}  // namespace Tavo::Game::LearnWrite
