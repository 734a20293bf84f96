/*
 * Finds where edges cross in the XY plane and extends edge lists with the results.
 * CreateEdgeCrosses splits edges at the crossings CrossUv reports, while CreateEdgeProjections
 * links edges to nearby ends. Both scan the list unchanged and append the new edges last, so these
 * are not tested again within the call.
 */
#include "splines/core/TavoEdge.h"

#include <algorithm>
#include <cmath>

namespace Tavo::Splines::Core {

using Engine::Vector2;
using Engine::Vector3;

bool TavoEdge::CrossUv(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector2& intersection) {
    intersection = {0, 0};
    // Cross product of the two directions. For (0,0)-(4,0) against (1,-1)-(1,1) it is 8, giving b
    // = 0.5 and a = 0.25.
    float den = (p2.x - p1.x) * (p4.y - p3.y) - (p2.y - p1.y) * (p4.x - p3.x);
    if (std::fabs(den) < 1e-5f) return false;
    float b = ((p2.y - p1.y) * (p3.x - p1.x) - (p2.x - p1.x) * (p3.y - p1.y)) / den;
    if (b < 0 || b > 1) return false;
    float a = ((p3.x - p1.x) * (p4.y - p3.y) - (p3.y - p1.y) * (p4.x - p3.x)) / den;
    if (a < 0 || a > 1) return false;
    intersection = {a, b};
    return true;
}

void TavoEdge::CreateEdgeCrosses(std::vector<TavoEdge>& edges) {
    std::vector<size_t> removed;
    std::vector<TavoEdge> pieces;
    std::vector<float> crossings;
    for (size_t i = 0; i < edges.size(); ++i) {
        crossings.clear();
        for (size_t j = 0; j < edges.size(); ++j) {
            if (j == i) continue;
            Vector2 uv;
            if (CrossUv(edges[i].p1, edges[i].p2, edges[j].p1, edges[j].p2, uv)) crossings.push_back(uv.x);
        }
        if (crossings.empty()) continue;
        // Sorted, the pieces run end to end from p1 to p2; a crossing at an end, or a repeated
        // one, yields a zero-length piece.
        std::sort(crossings.begin(), crossings.end());
        removed.push_back(i);
        const TavoEdge& e = edges[i];
        Vector3 from = e.p1;
        for (float a : crossings) {
            Vector3 to = e.Lerp(a);
            pieces.emplace_back(from, to);
            from = to;
        }
        pieces.emplace_back(from, e.p2);
    }
    // Erasing from the highest index down keeps the remaining indices valid.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        edges.erase(edges.begin() + std::ptrdiff_t(*it));
    edges.insert(edges.end(), pieces.begin(), pieces.end());
}

void TavoEdge::CreateEdgeProjections(std::vector<TavoEdge>& edges, float distance) {
    std::vector<TavoEdge> added;
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = 0; j < edges.size(); ++j) {
            if (i == j) continue;
            for (Vector3 end : {edges[j].p1, edges[j].p2}) {
                float t = Projection(edges[i].p1, edges[i].p2, end);
                // Lerp clamps t, so an end lying past the edge is measured from the edge's own
                // end: t = 1.2 becomes 1.
                Vector3 point = edges[i].Lerp(t);
                if ((point - end).Magnitude() < distance) added.emplace_back(point, end);
            }
        }
    }
    edges.insert(edges.end(), added.begin(), added.end());
}

}  // namespace Tavo::Splines::Core
