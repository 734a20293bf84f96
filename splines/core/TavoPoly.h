#pragma once
// Indexed point sequences with a loop flag. `ITavoPoly` is a concept rather than a base class so
// the nearest-edge search runs without virtual calls: a poly has `p[i]` (the i-th point, no
// wrapping), a `loop` member and `count()`. TavoPolyExtension adds wrapped access and the search.

#include <concepts>
#include <limits>
#include <vector>

#include "engine/math/Vector.h"
#include "splines/core/TavoEdge.h"

namespace Tavo::Splines::Core {

template <class P>
concept ITavoPoly = requires(const P& p, int i) {
    { p[i] } -> std::convertible_to<Engine::Vector3>;
    { p.loop } -> std::convertible_to<bool>;
    { p.count() } -> std::convertible_to<int>;
};

class TavoPoly {
public:
    TavoPoly() = default;
    explicit TavoPoly(std::vector<Engine::Vector3> points) : _points(std::move(points)) {}

    const Engine::Vector3& operator[](int i) const { return _points.at(size_t(i)); }
    int count() const { return int(_points.size()); }

    bool loop = false;

private:
    std::vector<Engine::Vector3> _points;
};

struct TavoPolyExtension {
    // index < 0: the last point of a loop, else the first; index >= count: index modulo count in a
    // loop, else the last point.
    template <ITavoPoly P>
    static Engine::Vector3 GetPoint(const P& poly, int index) {
        int count = poly.count();
        if (count <= 0) return {};
        int i = index;
        if (index < 0)
            i = poly.loop ? count - 1 : 0;
        else if (index >= count)
            i = poly.loop ? index % count : count - 1;
        return poly[i];
    }

    template <ITavoPoly P>
    static int GetProjectionEdgeIndex(const P& poly, Engine::Vector3 v) {
        float u;
        Engine::Vector3 projection;
        return GetProjectionEdgeIndex(poly, v, u, projection);
    }

    // Index of the edge nearest to v (ties keep the earlier edge), with the clamped edge parameter
    // and the point on it. count when there is no edge, and also when v lies beyond the last
    // point of an open poly.
    template <ITavoPoly P>
    static int GetProjectionEdgeIndex(const P& poly, Engine::Vector3 v, float& projectionU,
                                      Engine::Vector3& projection) {
        projection = {};
        projectionU = 0;
        int count = poly.count();
        int edges = poly.loop ? count : count - 1;
        if (edges < 1) return count;
        int result = count;
        float best = std::numeric_limits<float>::max();
        for (int k = 0; k < edges; ++k) {
            Engine::Vector3 a = GetPoint(poly, k), b = GetPoint(poly, k + 1);
            float t = TavoEdge::Projection(a, b, v);
            float tc = t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
            Engine::Vector3 point = Engine::Vector3::LerpUnclamped(a, b, tc);
            float d = (point - v).Magnitude();
            if (d < best) {
                best = d;
                projection = point;
                projectionU = tc;
                result = k;
                if (!poly.loop && t > 1 && k == count - 2) result = count;
            }
        }
        return result;
    }
};

}  // namespace Tavo::Splines::Core
