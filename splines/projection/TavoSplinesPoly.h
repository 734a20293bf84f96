#pragma once
// A closed outline made of the curves of one or more splines, with the two inside tests. The
// curves are gathered when the component is created and again on RefreshCurves.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "splines/core/BezierCurve.h"
#include "splines/projection/BezierCurvesFilter.h"

namespace Tavo::Splines {

class TavoSpline;

class TavoSplinesPoly : public Engine::Component {
public:
    bool useChildren = false;  // take every spline on this object and its descendants
    std::vector<Engine::Ref<TavoSpline>> splines;

    void Awake() override;
    // World-space curves, mapped into the local space of `inverseTransform` when one is given.
    void RefreshCurves(const Engine::Transform* inverseTransform = nullptr);
    bool IsPointInside(Engine::Vector3 position) const;
    bool IsPointInsideY(Engine::Vector3 position) const;

private:
    std::unique_ptr<BezierCurvesFilter> _curvesFilter;
    std::vector<Core::BezierCurve> _curves;
};

}  // namespace Tavo::Splines
