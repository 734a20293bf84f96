#pragma once
// Straight edges and scalar ranges of the spline toolkit: projection of a point on an edge, the
// crossing of two edges in the XY plane, and two edge-list helpers that split crossing edges and
// join near ends. Divisions by a zero length give non-finite values on purpose; callers compare
// distances with strict '<', so NaN never wins.

#include <vector>

#include "engine/math/Vector.h"

namespace Tavo::Splines::Core {

struct TavoEdge {
    Engine::Vector3 p1, p2;

    constexpr TavoEdge() = default;
    constexpr TavoEdge(Engine::Vector3 a, Engine::Vector3 b) : p1(a), p2(b) {}

    // Point at u, clamped to [0, 1].
    Engine::Vector3 Lerp(float u) const { return Engine::Vector3::Lerp(p1, p2, u); }
    float Length() const { return (p2 - p1).Magnitude(); }

    // Parameter of v projected on the line e1-e2, not clamped.
    static float Projection(Engine::Vector3 e1, Engine::Vector3 e2, Engine::Vector3 v) {
        Engine::Vector3 d = e2 - e1;
        return Engine::Vector3::Dot(v - e1, d) / d.SqrMagnitude();
    }
    static float CrossY(float ey1, float ey2, float y) { return (y - ey1) / (ey2 - ey1); }
    static float CrossZ(float ez1, float ez2, float z) { return (z - ez1) / (ez2 - ez1); }

    // Crossing of segments p1-p2 and p3-p4 in the XY plane. intersection = (parameter on p1-p2,
    // parameter on p3-p4); touching at an end counts; near-parallel segments (|den| < 1e-5) do not cross.
    static bool CrossUv(Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3, Engine::Vector3 p4,
                        Engine::Vector2& intersection);

    // Splits every edge at its crossings with the others; the pieces replace it at the list's end.
    static void CreateEdgeCrosses(std::vector<TavoEdge>& edges);
    // Appends a connecting edge from each edge to every other edge's end nearer than `distance`.
    static void CreateEdgeProjections(std::vector<TavoEdge>& edges, float distance);
};

struct TavoRange {
    float p1 = 0, p2 = 0;

    constexpr TavoRange() = default;
    constexpr TavoRange(float a, float b) : p1(a), p2(b) {}

    static constexpr bool Include(float pMin, float pMax, float p) { return pMin <= p && p <= pMax; }
    static constexpr float Cross(float p1, float p2, float p) { return (p - p1) / (p2 - p1); }
};

}  // namespace Tavo::Splines::Core
