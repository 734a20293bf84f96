/*
 * Fills a new spline with a default two-point line and copies points and settings between the
 * component and working geometry. Both outward copies replace the target's contents entirely.
 */
#include "splines/spline/TavoSpline.h"

#include "engine/scene/Transform.h"

namespace Tavo::Splines {

TavoSpline::TavoSpline() {
    Core::TavoSplinePoint p;
    p.widthLeft = 1;
    p.widthRight = 1;
    p.position = {-1, 0, 0};
    points.push_back(p);
    p.position = {1, 0, 0};
    points.push_back(p);
}

void TavoSpline::CopyTo(Core::TavoSplineGeometry& target) const {
    target.loop = loop;
    target.detail = detail;
    target.points.assign(points.begin(), points.end());
}

void TavoSpline::CopyToWorld(Core::TavoSplineGeometry& target) const {
    target.loop = loop;
    target.detail = detail;
    // Points are appended one by one below, so without this a reused target would keep its old
    // points in front.
    target.points.clear();
    for (const Core::TavoSplinePoint& p : points) target.points.push_back(p.Transform(*transform()));
}

void TavoSpline::CopyFrom(const Core::TavoSplineGeometry& source) {
    loop = source.loop;
    points.assign(source.points.begin(), source.points.end());
}

}  // namespace Tavo::Splines
