#pragma once
// The evaluation object of a spline: a plain copy of the control points (local or world space)
// that turns each pair of neighbouring points into one cubic Bezier segment, maps a progress u in
// [0, 1] to (segment, local u), samples points, tangents and side offsets, and projects positions
// onto the spline. Progress is parametric: every segment covers 1/m of the range, whatever its
// length. Point access wraps (see GetPoint); an empty point list is not supported and fails with
// std::out_of_range. Sampling operations empty their output list first and reuse its storage.

#include <vector>

#include "engine/math/Vector.h"
#include "splines/core/BezierCurve.h"
#include "splines/core/BezierCurvesProjection.h"
#include "splines/core/TavoSplinePoint.h"

namespace Tavo::Splines::Core {

// A progress window such as RangeFloat: public `min` and `max` members or accessors.
template <class R>
concept ProgressRange = requires(const R& r) {
    { r.min } -> std::convertible_to<float>;
    { r.max } -> std::convertible_to<float>;
}
|| requires(const R& r) {
    { r.min() } -> std::convertible_to<float>;
    { r.max() } -> std::convertible_to<float>;
};

namespace Detail {
template <ProgressRange R>
float RangeMin(const R& r) {
    if constexpr (requires { r.min(); })
        return float(r.min());
    else
        return float(r.min);
}
template <ProgressRange R>
float RangeMax(const R& r) {
    if constexpr (requires { r.max(); })
        return float(r.max());
    else
        return float(r.max);
}
}  // namespace Detail

class TavoSplineGeometry {
public:
    static constexpr float projectionThreshold = 1e-4f;

    std::vector<TavoSplinePoint> points;
    bool loop = false;
    float tension = 0.25f;
    int detail = 32;

    // Number of segments: count + (loop ? 1 : 0) - 1.
    int SegmentCount() const { return count() + (loop ? 1 : 0) - 1; }

    // index < 0: the last point of a loop, else point 0; index >= count: index modulo count in a
    // loop, else the last point.
    const TavoSplinePoint& GetPoint(int index) const;
    Engine::Vector3 GetFrontDirection(int index) const;
    Engine::Vector3 GetBackDirection(int index) const;
    Engine::Vector3 GetNormal(int index, Engine::Vector3 upVector) const;
    BezierCurve GetBezierCurveInfo(int i) const;
    BezierCurve GetBezierCurveOffsetInfo(int i, Engine::Vector3 upVector, float offset) const;

    SplineLocation GetLocation(float u) const;
    float GetLocationU(SplineLocation location) const;
    TavoSplinePointInfo GetPointInfo(float u) const;

    void GetDrawVertices(std::vector<TavoSplinePointInfo>& vertices, int detail) const;
    void GetDrawVertices(std::vector<Engine::Vector3>& vertices, int detail) const;
    template <ProgressRange R>
    void GetDrawVertices(std::vector<Engine::Vector3>& vertices, const R& range, int detail) const {
        GetDrawRange(vertices, nullptr, 0, Detail::RangeMin(range), Detail::RangeMax(range), detail);
    }
    void GetDrawStableOffsetVertices(std::vector<Engine::Vector3>& vertices, Engine::Vector3 upVector,
                                     float offset, int detail) const;
    void GetDrawOffsetVertices(std::vector<Engine::Vector3>& vertices, Engine::Vector3 upVector, float offset,
                               int detail) const;
    template <ProgressRange R>
    void GetDrawOffsetVertices(std::vector<Engine::Vector3>& vertices, Engine::Vector3 upVector,
                               const R& range, float offset, int detail) const {
        GetDrawRange(vertices, &upVector, offset, Detail::RangeMin(range), Detail::RangeMax(range), detail);
    }
    void GetCurves(std::vector<BezierCurve>& curves) const;
    void GetSplinePoints(std::vector<Engine::Vector3>& vertices) const;

    void InsertPoint(Engine::Vector3 position, const TavoSplinePoint& point);
    void SwitchType(int index);
    static TavoSplinePointType GetNextType(TavoSplinePointType type);

    // The curve point of the nearest control-polygon edge, the edge parameter reused on the curve.
    Engine::Vector3 Projection(Engine::Vector3 v) const;
    // Nearest point over every segment; false (and a zeroed record) without segments.
    bool Projection(Engine::Vector3 position, BezierCurvesProjection& projection) const;
    // Nearest point inside the progress window [range.min, range.max]: the first segment is
    // searched from the window's start, the last up to its end. Straight segments ignore the
    // window (chord projection clamped to [0, 1]). The progress of the result,
    // GetLocationU({index, u}), may lie slightly outside [0, 1]; callers clamp it.
    template <ProgressRange R>
    bool Projection(Engine::Vector3 position, const R& range, BezierCurvesProjection& projection) const {
        return WindowProjection(position, Detail::RangeMin(range), Detail::RangeMax(range), projection);
    }
    bool WindowProjection(Engine::Vector3 position, float min, float max,
                          BezierCurvesProjection& projection) const;

    // The poly view of the control points (no wrapping).
    const Engine::Vector3& operator[](int i) const { return points.at(size_t(i)).position; }
    int count() const { return int(points.size()); }

private:
    void GetDrawRange(std::vector<Engine::Vector3>& vertices, const Engine::Vector3* upVector, float offset,
                      float min, float max, int detail) const;
};

}  // namespace Tavo::Splines::Core
