#include "splines/core/BezierCurve.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "splines/core/SplineMath.h"

namespace Tavo::Splines::Core {

using Engine::Vector2;
using Engine::Vector3;

namespace {
Vector3 L(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
float Clamp01(float u) { return u < 0 ? 0.0f : (u > 1 ? 1.0f : u); }
}  // namespace

BezierCurve::BezierCurve(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, int detail)
    : BezierCurve(p1, p2, p3, p4, {}, {}, detail) {}

BezierCurve::BezierCurve(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector2 uv1, Vector2 uv2, int detail)
    : _uv1(uv1), _uv2(uv2), _point1(p1), _point2(p2), _point3(p3), _point4(p4), _detail(detail) {
    Init();
}

void BezierCurve::Init() {
    _bounds = Engine::Bounds(_point1, {});
    _bounds.Encapsulate(_point2);
    _bounds.Encapsulate(_point3);
    _bounds.Encapsulate(_point4);
    _startHandleZero = SamePoint(_point1, _point2);
    _endHandleZero = SamePoint(_point3, _point4);
    _straight = _startHandleZero && _endHandleZero;
}

namespace {
// Forced inline so the sampling loops below (five rows of a stroke strip a frame) run it
// without a call per point; the arithmetic is the same wherever it is inlined.
[[gnu::always_inline]] inline Vector3 Casteljau(const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                                const Vector3& p4, bool straight, float u) {
    if (straight) return p1 + (p4 - p1) * u;
    Vector3 a = L(p1, p2, u), b = L(p2, p3, u), c = L(p3, p4, u);
    Vector3 d = L(a, b, u), e = L(b, c, u);
    return L(d, e, u);
}
}  // namespace

Vector3 BezierCurve::PositionClamped(float u) const {
    return Casteljau(_point1, _point2, _point3, _point4, _straight, u);
}

Vector3 BezierCurve::Position(float u) const { return PositionClamped(Clamp01(u)); }

Vector3 BezierCurve::Tangent(float u) const {
    u = Clamp01(u);
    if (_straight) return _point4 - _point1;
    if (_startHandleZero) return L(_point3, _point4, u) - L(_point1, _point3, u);
    if (_endHandleZero) return L(_point2, _point4, u) - L(_point1, _point2, u);
    Vector3 a = L(_point1, _point2, u), b = L(_point2, _point3, u), c = L(_point3, _point4, u);
    return L(b, c, u) - L(a, b, u);
}

Vector3 BezierCurve::Normal(float u, Vector3 upVector) const {
    return Vector3::Cross(Tangent(u), upVector).Normalized();
}

void BezierCurve::GetPoints(std::vector<Vector3>& resultPoints, int detail) const {
    for (int k = 0; k <= detail; ++k)
        resultPoints.push_back(
            Casteljau(_point1, _point2, _point3, _point4, _straight, Clamp01(float(k) / float(detail))));
}

void BezierCurve::GetPoints(std::vector<Vector3>& resultPoints, float startU, float finishU,
                            int detail) const {
    float span = finishU - startU;
    int n = TruncToInt(span * float(detail));
    if (n < 2) n = 1;
    for (int k = 0; k <= n; ++k)
        resultPoints.push_back(Casteljau(_point1, _point2, _point3, _point4, _straight,
                                         Clamp01(startU + span * float(k) / float(n))));
}

void BezierCurve::GetPoints(std::vector<Vector3>& resultPoints, Vector3 upVector, float offset0,
                            float offset1, int detail) const {
    for (int k = 0; k <= detail; ++k) {
        float a = float(k) / float(detail);
        resultPoints.push_back(Position(a) + Normal(a, upVector) * (offset0 + (offset1 - offset0) * a));
    }
}

void BezierCurve::GetPoints(std::vector<TavoSplinePointInfo>& resultPoints, int detail) const {
    for (int k = 0; k <= detail; ++k) resultPoints.push_back(GetPoint(float(k) / float(detail)));
}

void BezierCurve::GetEdges(std::vector<TavoEdge>& resultEdges, int detail) const {
    for (int k = 0; k < detail; ++k)
        resultEdges.emplace_back(Position(float(k) / float(detail)), Position(float(k + 1) / float(detail)));
}

BezierCurve BezierCurve::Reverse() const { return {_point4, _point3, _point2, _point1, _uv2, _uv1, _detail}; }

BezierCurve BezierCurve::MappedBy(const Engine::Matrix4x4& m) const {
    return {m.MultiplyPoint3x4(_point1),
            m.MultiplyPoint3x4(_point2),
            m.MultiplyPoint3x4(_point3),
            m.MultiplyPoint3x4(_point4),
            _uv1,
            _uv2,
            _detail};
}

BezierCurve BezierCurve::Transform(const Engine::Transform& splineTransform) const {
    return MappedBy(splineTransform.localToWorldMatrix());
}

BezierCurve BezierCurve::InverseTransform(const Engine::Transform& splineTransform) const {
    return MappedBy(splineTransform.worldToLocalMatrix());
}

Vector3 BezierCurve::TransformNormal(Vector3 p, float u, Vector3 upVector) const {
    Vector3 up = upVector.Normalized();
    Vector3 t = Tangent(u).Normalized();
    Vector3 n = Normal(u, up).Normalized();
    return n * p.x + up * p.y + t * p.z;
}

Vector3 BezierCurve::TransformPoint(Vector3 p, float u, Vector3 upVector) const {
    return Position(u) + TransformNormal(p, u, upVector);
}

CubicPoly BezierCurve::PolyX() const {
    Vector3 a = P0(), b = P1(), c = P2(), d = P3();
    return {a.x, b.x, c.x, d.x};
}
CubicPoly BezierCurve::PolyY() const {
    Vector3 a = P0(), b = P1(), c = P2(), d = P3();
    return {a.y, b.y, c.y, d.y};
}
CubicPoly BezierCurve::PolyZ() const {
    Vector3 a = P0(), b = P1(), c = P2(), d = P3();
    return {a.z, b.z, c.z, d.z};
}

// t0 always; with a real triple (|im| < eps) also t1 and t2 when they differ from the roots
// already taken by at least eps. A NaN t0 (no real root) is no crossing and is not appended.
void BezierCurve::AddCross(const CubicPoly& poly, float plane, std::vector<float>& result, float eps) {
    CubicRoot r = (poly - CubicPoly(0, 0, 0, plane)).Roots();
    if (std::isnan(r.t0())) return;
    result.push_back(r.t0());
    if (std::fabs(r.im()) < eps) {
        if (std::fabs(r.t0() - r.t1()) >= eps) result.push_back(r.t1());
        if (std::fabs(r.t0() - r.t2()) >= eps && std::fabs(r.t1() - r.t2()) >= eps) result.push_back(r.t2());
    }
}

void BezierCurve::Cross(int axis, float value, std::vector<float>& result, float eps) const {
    result.clear();
    auto pick = [axis](Vector3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
    if (value < pick(_bounds.min()) || value > pick(_bounds.max())) return;
    if (_straight) {
        result.push_back(TavoRange::Cross(pick(_point1), pick(_point4), value));
        return;
    }
    AddCross(axis == 0 ? PolyX() : (axis == 1 ? PolyY() : PolyZ()), value, result, eps);
}

void BezierCurve::CrossX(float x, std::vector<float>& result, float eps) const { Cross(0, x, result, eps); }
void BezierCurve::CrossY(float y, std::vector<float>& result, float eps) const { Cross(1, y, result, eps); }
void BezierCurve::CrossZ(float z, std::vector<float>& result, float eps) const { Cross(2, z, result, eps); }

float BezierCurve::Projection(Vector3 pos, float threshold) const { return Projection(pos, 0, 1, threshold); }

float BezierCurve::Projection(Vector3 pos, float minU, float maxU, float threshold) const {
    if (_straight) return Clamp01(TavoEdge::Projection(_point1, _point4, pos));
    return ClosestSearchLoop(pos, minU, maxU, threshold);
}

// Interval search for the nearest parameter. Each step compares the distances at the two quarter
// points and drops the outer quarter beyond the farther one, which keeps the minimum of a
// single-dip distance inside the interval. (Halving at the middle instead can drop a minimum that
// lies between the middle and a quarter point; the search then sticks at the middle.) Probing at
// the quarter points rather than right next to the middle also keeps the comparison meaningful
// where the curve stands still, as at a cusp.
float BezierCurve::ClosestSearchLoop(Vector3 pos, float beginT, float endT, float threshold) const {
    while (endT - beginT >= threshold) {
        float mid = (beginT + endT) / 2;
        float qa = (beginT + mid) / 2;
        float qb = (endT + mid) / 2;
        if ((Position(qa) - pos).SqrMagnitude() < (Position(qb) - pos).SqrMagnitude())
            endT = qb;
        else
            beginT = qa;
    }
    // A zero chord makes the projection NaN; NaN < 0.5 is false, so the end is taken.
    return TavoEdge::Projection(Position(beginT), Position(endT), pos) < 0.5f ? beginT : endT;
}

// The recursive form of the search takes the same steps; the loop runs them without the stack depth.
float BezierCurve::ClosestSearch(Vector3 pos, float beginT, float endT, float threshold) const {
    return ClosestSearchLoop(pos, beginT, endT, threshold);
}

}  // namespace Tavo::Splines::Core
