/*
 * Gathers the curves of several splines into one flat list and answers distance questions by
 * projecting a point onto them. Results carry the curve's index in that list, the nearest point,
 * its parameter and its distance. Queries work in whatever space the curves are in, so after
 * InversTransorm the positions must be given in that local space too.
 */
#include "splines/projection/BezierCurvesFilter.h"

#include <limits>

#include "splines/core/TavoSplineGeometry.h"
#include "splines/spline/TavoSpline.h"

namespace Tavo::Splines {

using Core::BezierCurve;
using Engine::Vector3;

BezierCurvesFilter::BezierCurvesFilter(std::vector<BezierCurve> list) : curves(std::move(list)) {}

BezierCurvesFilter::BezierCurvesFilter(const std::vector<TavoSpline*>& splines) {
    Core::TavoSplineGeometry geometry;
    std::vector<BezierCurve> scratch;
    for (TavoSpline* spline : splines) {
        if (!spline) continue;
        spline->CopyToWorld(geometry);
        geometry.GetCurves(scratch);
        if (spline->reverse)
            for (BezierCurve& c : scratch) c = c.Reverse();
        // Indices in later results count through the combined list: after splines of 3 and 2
        // curves, index 4 is the last curve of the second.
        curves.insert(curves.end(), scratch.begin(), scratch.end());
    }
}

bool BezierCurvesFilter::Projection(Vector3 position, Core::BezierCurvesProjection& projection) const {
    // Resetting first means a caller with no curves gets a default result instead of an old one.
    projection = {};
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < curves.size(); ++i) {
        float u = curves[i].Projection(position, projectionThreshold);
        Vector3 p = curves[i].Position(u);
        float d = (p - position).Magnitude();
        if (d < best) {
            best = d;
            projection = {int(i), curves[i], p, u, d};
        }
    }
    return !curves.empty();
}

void BezierCurvesFilter::Filter(Vector3 position, float distance) {
    filtered.clear();
    for (size_t i = 0; i < curves.size(); ++i) {
        Engine::Bounds box = curves[i].bounds();
        box.extents += Vector3{distance, distance, distance} * 0.5f;
        if (!box.Contains(position)) continue;
        float u = curves[i].Projection(position, projectionThreshold);
        Vector3 p = curves[i].Position(u);
        float d = (p - position).Magnitude();
        // Hits keep the order of the curve list and are not sorted by distance; a curve at exactly
        // `distance` is left out.
        if (d < distance) filtered.push_back({int(i), curves[i], p, u, d});
    }
}

Engine::Bounds BezierCurvesFilter::GetBounds() const {
    if (curves.empty()) return {};
    // Starting from a real curve's box keeps the origin out of the result, which growing a default
    // box would pull in.
    Engine::Bounds box = curves.front().bounds();
    for (size_t i = 1; i < curves.size(); ++i) box.Encapsulate(curves[i].bounds());
    return box;
}

void BezierCurvesFilter::InversTransorm(const Engine::Transform& inverseTransform) {
    // The curves are changed in place, so a second call maps them again. Entries in `filtered`
    // stay in the old space until Filter runs again.
    for (BezierCurve& c : curves) c = c.InverseTransform(inverseTransform);
}

void BezierCurvesFilter::GetEdges(std::vector<Core::TavoEdge>& edges) const {
    edges.clear();
    for (const BezierCurve& c : curves) c.GetEdges(edges, c.originDetail());
}

}  // namespace Tavo::Splines
