#pragma once
// Shortest paths over a TavoGraph. The work list is sorted before every pop (larger totals
// first, the smallest taken from the end), a node joins it at most once per search, and a later
// route of equal total never replaces a recorded parent. Weights are expected to be non-negative.
// BuildResult gives the path from the start to the goal, or nothing when the goal was not reached.

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "splines/graph/TavoGraph.h"

namespace Tavo::Splines::Core::Graph::Dijkstra {

inline constexpr float kUnreached = std::numeric_limits<float>::max();  // 3.4028235e38

template <class TNode, class TSegment>
struct DijkstraNode;

template <class TNode, class TSegment>
struct DijkstraConnection {
    DijkstraNode<TNode, TSegment>* node = nullptr;
    float weight = 0;
};

template <class TNode, class TSegment>
struct DijkstraNode {
    const TavoGraphNode<TNode, TSegment>* node = nullptr;
    std::vector<DijkstraConnection<TNode, TSegment>> sortedConnections;  // by weight ascending
    float totalWeight = kUnreached;
    bool visited = false;
    bool added = false;
    DijkstraNode* parent = nullptr;
};

// Larger totals first.
struct DijkstraNodeComparer {
    template <class N>
    bool operator()(const N* a, const N* b) const {
        return a->totalWeight > b->totalWeight;
    }
};
// Smaller weights first.
struct DijkstraConnectionComparer {
    template <class C>
    bool operator()(const C& a, const C& b) const {
        return a.weight < b.weight;
    }
};

template <class TNode, class TSegment>
class DijkstraSearch {
public:
    using Node = DijkstraNode<TNode, TSegment>;
    using GraphNode = TavoGraphNode<TNode, TSegment>;

    explicit DijkstraSearch(const TavoGraph<TNode, TSegment>& graph) {
        _workList.reserve(graph.nodes.size());
        _graphNode2DijkstraNode.reserve(graph.nodes.size());
        for (const auto& g : graph.nodes) {
            if (_graphNode2DijkstraNode.count(g.get())) continue;
            _nodes.push_back(std::make_unique<Node>());
            _nodes.back()->node = g.get();
            _graphNode2DijkstraNode[g.get()] = _nodes.back().get();
        }
        for (auto& n : _nodes) {
            for (const auto& c : n->node->connections)
                n->sortedConnections.push_back({Find(c.node), c.weight});
            std::sort(n->sortedConnections.begin(), n->sortedConnections.end(), _comparerConnection);
        }
    }

    void SetStart(const GraphNode* start) {
        for (auto& n : _nodes) {
            n->parent = nullptr;
            n->visited = false;
            n->added = false;
            n->totalWeight = kUnreached;
        }
        _start = Find(start);
    }
    void SetEnd(const GraphNode* end) { _end = Find(end); }

    void Search() {
        if (!_start) return;
        _workList.clear();
        AddToWork(_start, nullptr, 0);
        while (!_workList.empty()) {
            std::sort(_workList.begin(), _workList.end(), _comparerNode);
            Node* current = _workList.back();
            _workList.pop_back();
            for (const auto& c : current->sortedConnections) {
                if (c.node->visited) continue;
                float t = current->totalWeight + c.weight;
                if (t < c.node->totalWeight) AddToWork(c.node, current, t);
            }
            current->visited = true;
            if (current == _end) break;
        }
    }

    void BuildResult(std::vector<Node*>& result) const {
        result.clear();
        // A goal without a parent was reached only if it is the start itself.
        if (!_end || (!_end->parent && _end != _start) || _end->totalWeight == kUnreached) return;
        for (Node* n = _end; n; n = n->parent) result.push_back(n);
        std::reverse(result.begin(), result.end());
    }

private:
    Node* Find(const GraphNode* g) const {
        auto it = _graphNode2DijkstraNode.find(g);
        return it == _graphNode2DijkstraNode.end() ? nullptr : it->second;
    }

    void AddToWork(Node* n, Node* parent, float total) {
        n->parent = parent;
        n->totalWeight = total;
        if (!n->added) _workList.push_back(n);
        n->added = true;
    }

    std::vector<std::unique_ptr<Node>> _nodes;  // in graph order
    Node* _start = nullptr;
    Node* _end = nullptr;
    DijkstraNodeComparer _comparerNode;
    DijkstraConnectionComparer _comparerConnection;
    std::vector<Node*> _workList;
    std::unordered_map<const GraphNode*, Node*> _graphNode2DijkstraNode;
};

}  // namespace Tavo::Splines::Core::Graph::Dijkstra
