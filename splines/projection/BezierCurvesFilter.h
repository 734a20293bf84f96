#pragma once
// A fixed list of world-space curves gathered from spline components (each spline's `reverse`
// honoured), with the nearest-curve query and a distance filter. `curves` stays as built except
// for InversTransorm; `filtered` holds the result of the last Filter.

#include <vector>

#include "engine/math/Geometry.h"
#include "splines/core/BezierCurve.h"
#include "splines/core/BezierCurvesProjection.h"

namespace Engine {
class Transform;
}

namespace Tavo::Splines {

class TavoSpline;

class BezierCurvesFilter {
public:
    explicit BezierCurvesFilter(std::vector<Core::BezierCurve> curves);
    // Missing (null) splines are skipped.
    explicit BezierCurvesFilter(const std::vector<TavoSpline*>& splines);

    float projectionThreshold = 1e-4f;
    std::vector<Core::BezierCurvesProjection> filtered;
    std::vector<Core::BezierCurve> curves;

    // The strictly nearest curve (the earlier one on a tie); false when there are no curves.
    bool Projection(Engine::Vector3 position, Core::BezierCurvesProjection& projection) const;
    // Every curve nearer than `distance` whose box, grown by `distance`, holds the position.
    void Filter(Engine::Vector3 position, float distance);
    // Zero box without curves.
    Engine::Bounds GetBounds() const;
    // Maps every curve into the local space of `inverseTransform`.
    void InversTransorm(const Engine::Transform& inverseTransform);
    void GetEdges(std::vector<Core::TavoEdge>& edges) const;
};

}  // namespace Tavo::Splines
