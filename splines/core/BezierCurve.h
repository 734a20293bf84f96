#pragma once
// A cubic Bezier segment with a texture coordinate at each end: evaluation (de Casteljau, or
// linear along the chord for a straight curve whose handles sit on its end points), sampling,
// transforms, axis-plane crossings and the closest-point search by interval shrinking.
// Every parameter u is clamped to [0, 1] before evaluation. Single precision throughout.
// The search follows one branch, so on a curve passing near a position twice it may
// settle on the farther passage; callers narrow the parameter window to avoid that.

#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "splines/core/CubicPoly.h"
#include "splines/core/TavoEdge.h"

namespace Engine {
class Transform;
}

namespace Tavo::Splines::Core {

struct TavoSplinePointInfo {
    Engine::Vector3 position;
    Engine::Vector3 tangent;  // not normalised

    constexpr TavoSplinePointInfo() = default;
    constexpr TavoSplinePointInfo(Engine::Vector3 p, Engine::Vector3 t) : position(p), tangent(t) {}

    static float Distance(const TavoSplinePointInfo& a, const TavoSplinePointInfo& b) {
        return (a.position - b.position).Magnitude();
    }
    static TavoSplinePointInfo Lerp(const TavoSplinePointInfo& a, const TavoSplinePointInfo& b, float u) {
        return {Engine::Vector3::Lerp(a.position, b.position, u),
                Engine::Vector3::Lerp(a.tangent, b.tangent, u)};
    }
};

class BezierCurve {
public:
    BezierCurve() = default;
    BezierCurve(Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3, Engine::Vector3 p4, int detail);
    BezierCurve(Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3, Engine::Vector3 p4,
                Engine::Vector2 uv1, Engine::Vector2 uv2, int detail);

    Engine::Vector3 pointBase1() const { return _point1; }
    Engine::Vector3 pointBase2() const { return _point4; }
    const Engine::Bounds& bounds() const { return _bounds; }
    int originDetail() const { return _detail; }

    Engine::Vector3 Position(float u) const;
    Engine::Vector3 Tangent(float u) const;
    Engine::Vector3 Normal(float u, Engine::Vector3 upVector) const;
    TavoSplinePointInfo GetPoint(float u) const { return {Position(u), Tangent(u)}; }
    Engine::Vector2 TextureCoord(float u) const { return Engine::Vector2::Lerp(_uv1, _uv2, u); }

    // Each appends to the caller's list without clearing it.
    void GetPoints(std::vector<Engine::Vector3>& resultPoints, int detail) const;
    void GetPoints(std::vector<Engine::Vector3>& resultPoints, float startU, float finishU, int detail) const;
    void GetPoints(std::vector<Engine::Vector3>& resultPoints, Engine::Vector3 upVector, float offset0,
                   float offset1, int detail) const;
    void GetPoints(std::vector<TavoSplinePointInfo>& resultPoints, int detail) const;
    void GetEdges(std::vector<TavoEdge>& resultEdges, int detail) const;

    BezierCurve Reverse() const;
    BezierCurve Transform(const Engine::Transform& splineTransform) const;
    BezierCurve InverseTransform(const Engine::Transform& splineTransform) const;
    // A point given in the curve's local frame at u: x along the normal, y along up, z along the tangent.
    Engine::Vector3 TransformPoint(Engine::Vector3 p, float u, Engine::Vector3 upVector) const;
    Engine::Vector3 TransformNormal(Engine::Vector3 p, float u, Engine::Vector3 upVector) const;

    // Power basis: Position(t) = P0 t^3 + P1 t^2 + P2 t + P3.
    Engine::Vector3 P0() const { return -_point1 + _point2 * 3 - _point3 * 3 + _point4; }
    Engine::Vector3 P1() const { return _point1 * 3 - _point2 * 6 + _point3 * 3; }
    Engine::Vector3 P2() const { return _point2 * 3 - _point1 * 3; }
    Engine::Vector3 P3() const { return _point1; }
    CubicPoly PolyX() const;
    CubicPoly PolyY() const;
    CubicPoly PolyZ() const;

    // Roots of poly = plane appended to result (not limited to [0, 1]); see the source for the rule.
    static void AddCross(const CubicPoly& poly, float plane, std::vector<float>& result, float eps);
    void CrossX(float x, std::vector<float>& result, float eps) const;
    void CrossY(float y, std::vector<float>& result, float eps) const;
    void CrossZ(float z, std::vector<float>& result, float eps) const;

    // Parameter of the point nearest to pos. A straight curve gives the chord projection clamped to
    // [0, 1], whatever the window; a curved one searches [minU, maxU] down to `threshold`.
    float Projection(Engine::Vector3 pos, float threshold) const;
    float Projection(Engine::Vector3 pos, float minU, float maxU, float threshold) const;
    float ClosestSearchLoop(Engine::Vector3 pos, float beginT, float endT, float threshold) const;
    float ClosestSearch(Engine::Vector3 pos, float beginT, float endT, float threshold) const;

private:
    void Init();
    void Cross(int axis, float value, std::vector<float>& result, float eps) const;
    Engine::Vector3 PositionClamped(float u) const;
    // The same curve with its four points placed by `m`.
    BezierCurve MappedBy(const Engine::Matrix4x4& m) const;

    Engine::Vector2 _uv1, _uv2;
    Engine::Vector3 _point1, _point2, _point3, _point4;
    Engine::Bounds _bounds;
    int _detail = 0;
    // Derived from the points and kept in step with them; saves the two tests per evaluation.
    bool _straight = true;
    bool _startHandleZero = true;
    bool _endHandleZero = true;
};

}  // namespace Tavo::Splines::Core
