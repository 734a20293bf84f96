/*
 * Evaluates and edits a spline held as a list of control points. Handles are derived from a
 * point's type and neighbours, two points with their handles become one Bezier curve, and sampling
 * and projection then work curve by curve. No curve is cached, so a change to the points, loop or
 * tension shows in the next call. Neighbour lookups go through GetPoint, which closes loops and
 * clamps open ends, so index - 1 and index + 1 need no check by the caller.
 */
#include "splines/core/TavoSplineGeometry.h"

#include <limits>

#include "engine/scene/Transform.h"
#include "splines/core/SplineMath.h"
#include "splines/core/TavoPoly.h"

namespace Tavo::Splines::Core {

using Engine::Vector3;
using Type = TavoSplinePointType;

TavoSplinePoint TavoSplinePoint::Transform(const Engine::Transform& transform) const {
    Engine::Matrix4x4 m = transform.localToWorldMatrix();
    TavoSplinePoint p = *this;
    p.position = m.MultiplyPoint3x4(position);
    // Needs p.position from the line above, while the plain names still read the unmapped point.
    // Widths and uv are copied unscaled.
    p.nextDirection = m.MultiplyPoint3x4(position + nextDirection) - p.position;
    p.prevDirection = m.MultiplyPoint3x4(position + prevDirection) - p.position;
    return p;
}

const TavoSplinePoint& TavoSplineGeometry::GetPoint(int index) const {
    int n = count();
    if (index < 0) return points.at(loop ? size_t(n - 1) : 0);
    // An empty list ends in std::out_of_range: the open case asks for -1, a huge size_t, and the n
    // != 0 test spares a loop the modulo by zero. In a loop of 4, index 5 gives point 1.
    if (index >= n) return points.at(size_t(loop ? (n != 0 ? index % n : index) : n - 1));
    return points[size_t(index)];
}

Vector3 TavoSplineGeometry::GetFrontDirection(int index) const {
    const TavoSplinePoint& p = GetPoint(index);
    switch (p.type) {
        case Type::SymmetryBezier:
        case Type::FreeBezier:
            return p.nextDirection;
        case Type::Spline:
            // With x positions 0, 4, 10 and tension 0.25 the middle handle is (10 - 0) * 0.25 =
            // 2.5. At the first point of an open spline index - 1 clamps to the point itself,
            // giving (4 - 0) * 0.25 = 1.
            return (GetPoint(index + 1).position - GetPoint(index - 1).position) * tension;
        default:
            return {};
    }
}

Vector3 TavoSplineGeometry::GetBackDirection(int index) const {
    const TavoSplinePoint& p = GetPoint(index);
    switch (p.type) {
        case Type::Spline:
            return (GetPoint(index - 1).position - GetPoint(index + 1).position) * tension;
        case Type::SymmetryBezier:
            // The stored prevDirection is ignored for this type, which keeps both handles equal in
            // length and opposite.
            return -p.nextDirection;
        case Type::FreeBezier:
            return p.prevDirection;
        default:
            return {};
    }
}

Vector3 TavoSplineGeometry::GetNormal(int index, Vector3 upVector) const {
    Vector3 front = Vector3::Cross(GetFrontDirection(index), upVector).Normalized();
    // The back handle points against the direction of travel, so the operands are swapped to land
    // on the same side as front. Adding unit vectors lets both sides of a corner count equally,
    // whatever their handle lengths.
    Vector3 back = Vector3::Cross(upVector, GetBackDirection(index)).Normalized();
    return (front + back).Normalized();
}

BezierCurve TavoSplineGeometry::GetBezierCurveInfo(int i) const {
    const TavoSplinePoint& a = GetPoint(i);
    // In a loop of 4, segment 3 wraps here and ends at point 0.
    const TavoSplinePoint& b = GetPoint(i + 1);
    return {a.position,
            a.position + GetFrontDirection(i),
            b.position + GetBackDirection(i + 1),
            b.position,
            a.uv,
            b.uv,
            detail};
}

BezierCurve TavoSplineGeometry::GetBezierCurveOffsetInfo(int i, Vector3 upVector, float offset) const {
    const TavoSplinePoint& a = GetPoint(i);
    const TavoSplinePoint& b = GetPoint(i + 1);
    // The offset keeps its sign in the product: -2 with widthRight 1.5 moves the point 3 against
    // the normal.
    float wA = offset > 0 ? a.widthLeft : a.widthRight;
    float wB = offset > 0 ? b.widthLeft : b.widthRight;
    Vector3 p1 = a.position + GetNormal(i, upVector) * wA * offset;
    Vector3 p4 = b.position + GetNormal(i + 1, upVector) * wB * offset;
    // The handles scale with the offset chord. Coincident neighbours have no chord to compare
    // with; keeping the handles as they are avoids NaN control points there.
    float k = SamePoint(a.position, b.position)
                  ? 1.0f
                  : (p1 - p4).Magnitude() / (a.position - b.position).Magnitude();
    // A chord of 10 that grows to 12 gives k = 1.2, so a handle of 2.5 becomes 3.
    Vector3 p2 = p1 + GetFrontDirection(i) * k;
    Vector3 p3 = p4 + GetBackDirection(i + 1) * k;
    return {p1, p2, p3, p4, a.uv, b.uv, detail};
}

SplineLocation TavoSplineGeometry::GetLocation(float u) const {
    int m = SegmentCount();
    float s = float(m) * u;
    int index = TruncToInt(s);
    // With 4 segments, u = 0.6 gives s = 2.4, so segment 2 at 0.4. u = 1 gives s = 4, which is
    // held to segment 3 at local 1 instead of a fifth segment. Values of u outside [0, 1] are not
    // clamped, so the local parameter can leave that range too.
    if (index > m - 1) index = m - 1;
    return {index, s - float(index)};
}

float TavoSplineGeometry::GetLocationU(SplineLocation location) const {
    // Inverse of GetLocation: segment 2 at 0.4 of 4 gives 0.6. Needs at least one segment, as the
    // count is the divisor.
    return (float(location.index) + location.u) / float(SegmentCount());
}

TavoSplinePointInfo TavoSplineGeometry::GetPointInfo(float u) const {
    SplineLocation location = GetLocation(u);
    return GetBezierCurveInfo(location.index).GetPoint(location.u);
}

void TavoSplineGeometry::GetDrawVertices(std::vector<TavoSplinePointInfo>& vertices, int detail) const {
    vertices.clear();
    for (int i = 0, m = SegmentCount(); i < m; ++i) GetBezierCurveInfo(i).GetPoints(vertices, detail);
}

void TavoSplineGeometry::GetDrawVertices(std::vector<Vector3>& vertices, int detail) const {
    vertices.clear();
    for (int i = 0, m = SegmentCount(); i < m; ++i) GetBezierCurveInfo(i).GetPoints(vertices, detail);
}

void TavoSplineGeometry::GetDrawStableOffsetVertices(std::vector<Vector3>& vertices, Vector3 upVector,
                                                     float offset, int detail) const {
    vertices.clear();
    // Offsets the centre curve itself by the same amount at both ends, so the point widths play no
    // part, unlike in GetDrawOffsetVertices.
    for (int i = 0, m = SegmentCount(); i < m; ++i)
        GetBezierCurveInfo(i).GetPoints(vertices, upVector, offset, offset, detail);
}

void TavoSplineGeometry::GetDrawOffsetVertices(std::vector<Vector3>& vertices, Vector3 upVector, float offset,
                                               int detail) const {
    vertices.clear();
    for (int i = 0, m = SegmentCount(); i < m; ++i)
        GetBezierCurveOffsetInfo(i, upVector, offset).GetPoints(vertices, detail);
}

void TavoSplineGeometry::GetDrawRange(std::vector<Vector3>& vertices, const Vector3* upVector, float offset,
                                      float min, float max, int detail) const {
    vertices.clear();
    auto segment = [&](int i) {
        // A null upVector selects the centre curve, and offset is then unused.
        return upVector ? GetBezierCurveOffsetInfo(i, *upVector, offset) : GetBezierCurveInfo(i);
    };
    SplineLocation s = GetLocation(min), e = GetLocation(max);
    if (s.index == e.index) {
        segment(s.index).GetPoints(vertices, s.u, e.u, detail);
        return;
    }
    // With 4 segments, the range 0.3 to 0.8 runs from 1.2 to 3.2: segment 1 from 0.2 to 1, all of
    // segment 2, then segment 3 from 0 to 0.2.
    segment(s.index).GetPoints(vertices, s.u, 1, detail);
    for (int i = s.index + 1; i < e.index; ++i) segment(i).GetPoints(vertices, detail);
    segment(e.index).GetPoints(vertices, 0, e.u, detail);
}

void TavoSplineGeometry::GetCurves(std::vector<BezierCurve>& curves) const {
    curves.clear();
    for (int i = 0, m = SegmentCount(); i < m; ++i) curves.push_back(GetBezierCurveInfo(i));
}

void TavoSplineGeometry::GetSplinePoints(std::vector<Vector3>& vertices) const {
    vertices.clear();
    for (const TavoSplinePoint& p : points) vertices.push_back(p.position);
}

void TavoSplineGeometry::InsertPoint(Vector3 position, const TavoSplinePoint& point) {
    // The search uses the straight lines between control points, not the curves. position only
    // picks the slot; the stored point keeps its own position.
    int e = TavoPolyExtension::GetProjectionEdgeIndex(*this, position);
    // Edge e joins points e and e + 1, so the new point goes between them. The closing edge of a
    // loop and the "beyond the end" result both append.
    if (e + 1 < count())
        points.insert(points.begin() + (e + 1), point);
    else
        points.push_back(point);
}

TavoSplinePointType TavoSplineGeometry::GetNextType(TavoSplinePointType type) {
    switch (type) {
        case Type::None:
        case Type::Line:
            // None enters the cycle here, and no named type leads back to it.
            return Type::Spline;
        case Type::Spline:
            return Type::SymmetryBezier;
        case Type::SymmetryBezier:
            return Type::FreeBezier;
        case Type::FreeBezier:
            return Type::Line;
        default:
            return Type::None;
    }
}

void TavoSplineGeometry::SwitchType(int index) {
    TavoSplinePoint p = points.at(size_t(index));
    p.type = GetNextType(p.type);
    // Filling an empty handle from the neighbours lets a switch to a Bezier type start from the
    // Spline shape; handles already set are kept. This must precede the prevDirection step, which
    // mirrors the result.
    if (IsZero(p.nextDirection))
        p.nextDirection = (GetPoint(index + 1).position - GetPoint(index - 1).position) * tension;
    if (IsZero(p.prevDirection)) p.prevDirection = -p.nextDirection;
    points[size_t(index)] = p;
}

Vector3 TavoSplineGeometry::Projection(Vector3 v) const {
    float t;
    Vector3 point;
    int e = TavoPolyExtension::GetProjectionEdgeIndex(*this, v, t, point);
    // Past the end of an open spline e equals count and t is 1; both ends of that curve clamp to
    // the last point, so the last point is returned.
    return GetBezierCurveInfo(e).Position(t);
}

namespace {
// The closest of the segments first..last to `position`; `uOn(index, curve)` projects onto one.
template <class UOn>
bool ClosestSegment(const TavoSplineGeometry& geometry, int first, int last, Vector3 position, UOn uOn,
                    BezierCurvesProjection& projection) {
    projection = {};
    bool found = false;
    float best = std::numeric_limits<float>::max();
    for (int i = first; i <= last; ++i) {
        BezierCurve curve = geometry.GetBezierCurveInfo(i);
        float u = uOn(i, curve);
        Vector3 p = curve.Position(u);
        float d = (p - position).Magnitude();
        // Strict comparison keeps the earlier segment on a tie, and a NaN distance is never
        // accepted.
        if (d < best) {
            best = d;
            projection = {i, curve, p, u, d};
            found = true;
        }
    }
    return found;
}
}  // namespace

bool TavoSplineGeometry::Projection(Vector3 position, BezierCurvesProjection& projection) const {
    return ClosestSegment(
        *this, 0, SegmentCount() - 1, position,
        [&](int, const BezierCurve& curve) { return curve.Projection(position, projectionThreshold); },
        projection);
}

bool TavoSplineGeometry::WindowProjection(Vector3 position, float min, float max,
                                          BezierCurvesProjection& projection) const {
    projection = {};
    SplineLocation s = GetLocation(min), e = GetLocation(max);
    // A reversed window spanning segments is rejected here, before ClosestSegment could reset the
    // record, hence the reset above.
    if (e.index < s.index) return false;
    return ClosestSegment(
        *this, s.index, e.index, position,
        [&](int d, const BezierCurve& curve) {
            // When the window lies in one segment, both limits apply to it; segments in between
            // are searched from 0 to 1.
            float lower = d == s.index ? s.u : 0.0f;
            float upper = d == e.index ? e.u : 1.0f;
            return curve.Projection(position, lower, upper, projectionThreshold);
        },
        projection);
}

}  // namespace Tavo::Splines::Core
