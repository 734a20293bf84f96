#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "splines/graph/DijkstraSearch.h"

using namespace Tavo::Splines::Core::Graph;
using namespace Tavo::Splines::Core::Graph::Dijkstra;

namespace {

using Graph = TavoGraph<std::string, int>;
using Record = TavoGraphSegmentData<std::string, int>;
using Search = DijkstraSearch<std::string, int>;

std::string Path(const std::vector<DijkstraNode<std::string, int>*>& result) {
    std::string s;
    for (auto* n : result) s += n->node->data;
    return s;
}

TEST(TavoGraph, BuildsNodesSegmentsAndBothConnections) {
    std::vector<std::string> priority{"Z", "A"};
    std::vector<Record> data{{"A", "B", 1, 10}, {"A", "A", 2, 11}, {"B", "A", 3, 12}, {"B", "C", 4, 13}};
    Graph skipping(&priority, data, std::equal_to<std::string>(), true);
    ASSERT_EQ(skipping.nodes.size(), 4u);  // Z, A first; then B, C
    EXPECT_EQ(skipping.nodes[0]->data, "Z");
    EXPECT_EQ(skipping.nodes[2]->data, "B");
    EXPECT_EQ(skipping.segments.size(), 2u);  // A-A and the second A-B dropped
    auto* a = skipping.FindNode("A");
    ASSERT_EQ(a->connections.size(), 1u);
    EXPECT_EQ(a->connections[0].node->data, "B");
    EXPECT_EQ(a->connections[0].data, 10);
    EXPECT_EQ(skipping.FindNode("B")->connections.size(), 2u);
    EXPECT_EQ(skipping.FindSegment(skipping.FindNode("C"), skipping.FindNode("B"))->data, 13);
    EXPECT_EQ(skipping.FindNode("Q"), nullptr);

    Graph keeping(nullptr, data);
    EXPECT_EQ(keeping.segments.size(), 4u);
    EXPECT_EQ(keeping.FindNode("A")->segments.size(), 4u);  // the loop is recorded at both ends
    EXPECT_EQ(keeping.FindNode("A")->connections.size(), 4u);

    // The comparer is called as equals(query, nodeData).
    std::vector<std::string> seen;
    Graph probing(nullptr, {{"x", "y", 1, 0}}, [&](const std::string& q, const std::string& d) {
        seen.push_back(q + d);
        return q == d;
    });
    seen.clear();
    probing.FindNode("y");
    EXPECT_EQ(seen, (std::vector<std::string>{"yx", "yy"}));
}

TEST(DijkstraSearch, ShortestPathsAndTies) {
    Graph g(nullptr, {{"A", "B", 1, 0}, {"B", "C", 1, 0}, {"A", "C", 3, 0}, {"C", "D", 0.5f, 0}});
    Search search(g);
    std::vector<DijkstraNode<std::string, int>*> result;
    search.SetStart(g.FindNode("A"));
    search.SetEnd(g.FindNode("D"));
    search.Search();
    search.BuildResult(result);
    EXPECT_EQ(Path(result), "ABCD");
    EXPECT_FLOAT_EQ(result.back()->totalWeight, 2.5f);

    // Equal totals: C is first reached straight from A at 2; the route through B, also 2, is
    // found later and does not replace it.
    Graph tie(nullptr, {{"A", "B", 1, 0}, {"B", "C", 1, 0}, {"A", "C", 2, 0}});
    Search tieSearch(tie);
    tieSearch.SetStart(tie.FindNode("A"));
    tieSearch.SetEnd(tie.FindNode("C"));
    tieSearch.Search();
    tieSearch.BuildResult(result);
    EXPECT_EQ(Path(result), "AC");
    EXPECT_FLOAT_EQ(result.back()->totalWeight, 2);

    // The start as goal is a path of one node.
    search.SetStart(g.FindNode("B"));
    search.SetEnd(g.FindNode("B"));
    search.Search();
    search.BuildResult(result);
    EXPECT_EQ(Path(result), "B");
}

TEST(DijkstraSearch, UnreachableGoalMissingGoalAndRepeatedSearch) {
    std::vector<std::string> lonely{"X"};
    Graph g(&lonely, {{"A", "B", 1, 0}, {"B", "C", 1, 0}});
    Search search(g);
    std::vector<DijkstraNode<std::string, int>*> result;

    search.SetStart(g.FindNode("A"));
    search.SetEnd(g.FindNode("X"));
    search.Search();
    search.BuildResult(result);
    EXPECT_TRUE(result.empty());  // no path, not a path holding only the goal

    // Without a goal every reachable node is visited; the result is empty.
    Search all(g);
    all.SetStart(g.FindNode("A"));
    all.Search();
    all.BuildResult(result);
    EXPECT_TRUE(result.empty());
    all.SetEnd(g.FindNode("C"));
    all.BuildResult(result);
    EXPECT_EQ(Path(result), "ABC");

    // A second search without SetStart adds nothing: the start was added before.
    Graph chain(nullptr, {{"A", "B", 1, 0}, {"B", "C", 1, 0}, {"C", "D", 1, 0}});
    Search again(chain);
    again.SetStart(chain.FindNode("A"));
    again.SetEnd(chain.FindNode("B"));
    again.Search();  // stops at B; D is never reached
    again.SetEnd(chain.FindNode("D"));
    again.Search();
    again.BuildResult(result);
    EXPECT_TRUE(result.empty());
    again.SetStart(chain.FindNode("A"));
    again.Search();
    again.BuildResult(result);
    EXPECT_EQ(Path(result), "ABCD");

    Search none(g);
    none.Search();  // no start: nothing happens
    none.BuildResult(result);
    EXPECT_TRUE(result.empty());
}

}  // namespace
