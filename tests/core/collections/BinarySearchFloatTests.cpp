/*
 * Checks a tree over float ranges that is filled with AddEntry, shaped by Build and then searched
 * for the entries overlapping a query range. The constructor argument acts as the number of levels
 * below the root. Query returns names in result order, so the expectations fix the visiting order
 * as well as the matches.
 */
#include <gtest/gtest.h>

#include "core/collections/BinarySearchFloat.h"

using Tavo::Core::RangeFloat;
using Tavo::Core::BinarySearch::BinarySearchFloat;

namespace {
std::vector<std::string> Query(BinarySearchFloat<std::string>& tree, RangeFloat q) {
    // The null element is there to be thrown away: GetEntries has to replace the vector's
    // contents, or the loop below would dereference null.
    std::vector<BinarySearchFloat<std::string>::Entry> result{nullptr};
    tree.GetEntries(q, result);
    std::vector<std::string> names;
    for (auto& e : result) names.push_back(e->UserData);
    return names;
}
}  // namespace

TEST(BinarySearchFloat, EntriesSitInTheDeepestNodeThatHoldsThemWhole) {
    BinarySearchFloat<std::string> tree(1);
    tree.AddEntry({0, 10}, "whole");
    tree.AddEntry({0, 4}, "left");
    tree.AddEntry({6, 10}, "right");
    // The root takes the union of all entries, 0 to 10, and splits it at 5. The entry 0 to 4 fits
    // the left half and 6 to 10 the right, while 0 to 10 fits neither and stays at the root.
    tree.Build();
    auto& root = tree.root();
    EXPECT_EQ(root.Range, RangeFloat(0, 10));
    EXPECT_EQ(root.Left->Range, RangeFloat(0, 5));
    EXPECT_EQ(root.Right->Range, RangeFloat(5, 10));
    ASSERT_EQ(root.entries().size(), 1u);
    EXPECT_EQ(root.entries()[0]->UserData, "whole");
    EXPECT_EQ(root.Left->entries()[0]->UserData, "left");
    EXPECT_EQ(root.Right->entries()[0]->UserData, "right");

    EXPECT_EQ(Query(tree, {4.5f, 5.5f}), std::vector<std::string>{"whole"});
    // The query crosses the split at 5, so the root and both children are visited although only
    // one entry matches.
    EXPECT_EQ(tree.Statistics().nodesIterations, 3);
    EXPECT_EQ(tree.Statistics().entriesIterations, 1);
    EXPECT_EQ(Query(tree, {4, 4}), (std::vector<std::string>{"whole", "left"}));
    // Ends are included both in placement and in overlap.
    EXPECT_EQ(Query(tree, {10, 12}), (std::vector<std::string>{"whole", "right"}));
    EXPECT_TRUE(Query(tree, {11, 12}).empty());
    EXPECT_EQ(tree.Statistics().nodesIterations, 1);  // the root refuses, its subtree is skipped
}

TEST(BinarySearchFloat, MiddlePointGoesLeftAndResultsArePreOrder) {
    BinarySearchFloat<std::string> tree(2);
    tree.AddEntry({0, 8}, "hull");
    tree.AddEntry({4, 4}, "mid");  // fits both children of the root: goes left, then right of left
    tree.AddEntry({5, 7}, "rightish");
    tree.AddEntry({1, 1.5f}, "leftleft");
    tree.Build();
    // The halves are 0 to 4 and 4 to 8, then quarters of width 2. "leftleft" lands in 0 to 2 and
    // "mid" in 2 to 4, while "rightish" straddles 6 and stays in the right half. The result
    // follows the nodes, not the order of adding.
    EXPECT_EQ(Query(tree, {0, 8}), (std::vector<std::string>{"hull", "leftleft", "mid", "rightish"}));
}

TEST(BinarySearchFloat, NewEntriesWaitForTheNextBuildAndClearForgetsAll) {
    BinarySearchFloat<std::string> tree(0);
    tree.AddEntry({0, 1}, "a");
    tree.Build();
    tree.AddEntry({2, 3}, "b");
    EXPECT_TRUE(Query(tree, {2, 3}).empty());
    tree.Build();
    EXPECT_EQ(Query(tree, {2, 3}), std::vector<std::string>{"b"});
    tree.Clear();
    tree.Build();
    EXPECT_TRUE(Query(tree, {0, 3}).empty());
    // Building without entries resets the root to the default range instead of keeping the old 0
    // to 3.
    EXPECT_EQ(tree.root().Range, RangeFloat());
}
