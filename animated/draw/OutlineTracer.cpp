#include <unordered_map>

#include "animated/draw/SkeletonDrawGroup.h"

namespace Pigmo::Minigames::AnimatedColoring {

OutlineLoop TraceOutline(const std::vector<int>& triangles) {
    OutlineLoop out;
    std::vector<Edge> edges;
    edges.reserve(triangles.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        Triangle tri({a, b}, {b, c}, {c, a});
        edges.insert(edges.end(), tri.edges.begin(), tri.edges.end());
    }
    // Keys met once are the boundary, kept in the order their key is first met.
    std::unordered_map<uint64_t, int> count;
    count.reserve(edges.size());
    for (const Edge& e : edges) ++count[e.GroupKey()];
    std::vector<Edge> pool;
    for (const Edge& e : edges)
        if (count[e.GroupKey()] == 1) pool.push_back(e);
    if (pool.empty()) return out;

    // The chain takes, each time, the first edge of the pool that touches the current edge's end.
    // Each vertex lists its pool positions in order; used positions are skipped as met.
    std::unordered_map<int32_t, std::vector<size_t>> byVertex;
    for (size_t i = 0; i < pool.size(); ++i) {
        byVertex[pool[i].index1].push_back(i);
        if (pool[i].index2 != pool[i].index1) byVertex[pool[i].index2].push_back(i);
    }
    std::unordered_map<int32_t, size_t> cursor;
    std::vector<bool> used(pool.size(), false);
    size_t left = pool.size();
    auto take = [&](size_t i) {
        used[i] = true;
        --left;
        out.indices.push_back(pool[i].index1);
        return pool[i];
    };
    Edge current = take(0);
    while (left > 0) {
        auto it = byVertex.find(current.index2);
        if (it == byVertex.end()) break;
        size_t& at = cursor[current.index2];
        while (at < it->second.size() && used[it->second[at]]) ++at;
        if (at == it->second.size()) break;  // this loop has closed and others remain
        current = take(it->second[at]);
    }
    out.complete = left == 0;
    return out;
}

}  // namespace Pigmo::Minigames::AnimatedColoring
