#pragma once
// A generic undirected weighted graph built from segment records. TNode is the node data (a point,
// a spline point), TSegment the data of the piece joining two nodes. Nodes are found by an
// equality comparer called as equals(query, nodeData). Every segment gives one connection in each
// direction. The graph owns its nodes and segments; their addresses stay fixed.

#include <functional>
#include <memory>
#include <vector>

namespace Tavo::Splines::Core::Graph {

template <class TNode, class TSegment>
struct TavoGraphNode;

template <class TNode, class TSegment>
struct TavoGraphSegment {
    TavoGraphNode<TNode, TSegment>* node0 = nullptr;
    TavoGraphNode<TNode, TSegment>* node1 = nullptr;
    TSegment data{};
    float weight = 0;
};

template <class TNode, class TSegment>
struct TavoGraphConnection {
    TavoGraphNode<TNode, TSegment>* node = nullptr;  // the neighbour
    TSegment data{};
    float weight = 0;
};

template <class TNode, class TSegment>
struct TavoGraphNode {
    TNode data{};
    std::vector<TavoGraphSegment<TNode, TSegment>*> segments;
    std::vector<TavoGraphConnection<TNode, TSegment>> connections;
};

template <class TNode, class TSegment>
struct TavoGraphSegmentData {
    TNode node0{};
    TNode node1{};
    float weight = 0;
    TSegment segment{};
};

template <class TNode, class TSegment>
class TavoGraph {
public:
    using Node = TavoGraphNode<TNode, TSegment>;
    using Segment = TavoGraphSegment<TNode, TSegment>;
    using SegmentData = TavoGraphSegmentData<TNode, TSegment>;
    using Comparer = std::function<bool(const TNode&, const TNode&)>;

    // priorityNodes (may be null) come first in `nodes`, even when no segment touches them.
    // With skipSelfConnections, records joining a node to itself or repeating a segment are dropped.
    TavoGraph(const std::vector<TNode>* priorityNodes, const std::vector<SegmentData>& data,
              Comparer nodesComparer = std::equal_to<TNode>(), bool skipSelfConnections = false)
        : _nodesComparer(std::move(nodesComparer)) {
        if (priorityNodes)
            for (const TNode& n : *priorityNodes)
                if (!FindNode(n)) AddNode(n);
        for (const SegmentData& d : data) {
            Node* a = FindNode(d.node0);
            if (!a) a = AddNode(d.node0);
            Node* b = FindNode(d.node1);
            if (!b) b = AddNode(d.node1);
            if (skipSelfConnections && (a == b || FindSegment(a, b))) continue;
            AddSegment(a, b, d.segment, d.weight);
        }
    }

    Node* FindNode(const TNode& node) const {
        for (const auto& n : nodes)
            if (_nodesComparer(node, n->data)) return n.get();
        return nullptr;
    }
    Segment* FindSegment(const Node* node0, const Node* node1) const {
        for (const auto& s : segments)
            if ((s->node0 == node0 && s->node1 == node1) || (s->node0 == node1 && s->node1 == node0))
                return s.get();
        return nullptr;
    }
    Node* AddNode(const TNode& node) {
        nodes.push_back(std::make_unique<Node>());
        nodes.back()->data = node;
        return nodes.back().get();
    }
    Segment* AddSegment(Node* node0, Node* node1, const TSegment& segment, float weight) {
        segments.push_back(std::make_unique<Segment>(Segment{node0, node1, segment, weight}));
        Segment* s = segments.back().get();
        node0->segments.push_back(s);
        node1->segments.push_back(s);
        node0->connections.push_back({node1, segment, weight});
        node1->connections.push_back({node0, segment, weight});
        return s;
    }

    std::vector<std::unique_ptr<Node>> nodes;
    std::vector<std::unique_ptr<Segment>> segments;

private:
    Comparer _nodesComparer;
};

}  // namespace Tavo::Splines::Core::Graph
