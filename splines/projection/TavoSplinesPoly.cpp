/*
 * Caches the curves of a set of splines and runs the inside tests on that cache. Changes to a
 * spline show up only after RefreshCurves runs again, and if it was given a transform, test
 * positions must be in that transform's local space.
 */
#include "splines/projection/TavoSplinesPoly.h"

#include "engine/scene/GameObject.h"
#include "splines/projection/TavoPolyHelper.h"
#include "splines/spline/TavoSpline.h"

namespace Tavo::Splines {

void TavoSplinesPoly::Awake() { RefreshCurves(); }

void TavoSplinesPoly::RefreshCurves(const Engine::Transform* inverseTransform) {
    if (useChildren) {
        // The found children replace the whole list, including splines assigned by hand.
        splines.clear();
        for (TavoSpline* s : gameObject()->GetComponentsInChildren<TavoSpline>()) splines.emplace_back(s);
    }
    std::vector<TavoSpline*> live;
    // Null entries may pass through here because the filter skips them.
    for (const auto& s : splines) live.push_back(s.get());
    _curvesFilter = std::make_unique<BezierCurvesFilter>(live);
    if (inverseTransform) _curvesFilter->InversTransorm(*inverseTransform);
    _curves = _curvesFilter->curves;
}

bool TavoSplinesPoly::IsPointInside(Engine::Vector3 position) const {
    return TavoPolyHelper::IsPointInside(_curves, position);
}

bool TavoSplinesPoly::IsPointInsideY(Engine::Vector3 position) const {
    return TavoPolyHelper::IsPointInsideY(_curves, position);
}

}  // namespace Tavo::Splines
