/*
 * Answers which stored ranges overlap a queried one without testing every entry. BinarySearchFloat
 * keeps a flat list of entries and the smallest range covering them; Build empties the tree,
 * halves that range down the levels and files each entry again from the list. GetEntries then
 * walks down from the root, skipping subtrees the query misses. The nodes are allocated once in
 * the constructor and reused by every Build, and the entries are shared between the list, the tree
 * and the caller.
 */
#pragma once
// A static interval tree of fixed depth over float ranges. Entries join the tree at Build: each
// sits in the deepest node whose range holds it whole (left before right). A query lists the
// overlapping entries node by node in pre-order, each node's entries in the order added, and
// counts the nodes and entries it visited. Ends are included everywhere.

#include <memory>
#include <vector>

#include "core/values/Ranges.h"

namespace Tavo::Core::BinarySearch {

struct BinarySearchStatistics {
    int entriesIterations = 0;
    int nodesIterations = 0;
    void ReportNodeIteration() { ++nodesIterations; }
    void ReportEntryIteration() { ++entriesIterations; }
    void Clear() { entriesIterations = nodesIterations = 0; }
};

template <class T>
struct BinarySearchEntry {
    RangeFloat Range;
    T UserData{};
};

template <class T>
class BinarySearchNode {
public:
    using Entry = std::shared_ptr<BinarySearchEntry<T>>;

    // Depth 0 is a leaf, and each extra level doubles the nodes below: depth 3 gives 1 + 2 + 4 + 8
    // = 15 nodes, all allocated up front.
    explicit BinarySearchNode(int depth) {
        if (depth > 0) {
            Left = std::make_unique<BinarySearchNode>(depth - 1);
            Right = std::make_unique<BinarySearchNode>(depth - 1);
        }
    }

    // Both halves include the midpoint: 0..8 splits into 0..4 and 4..8. Children exist in pairs,
    // so testing Left covers both.
    void SetRange(RangeFloat range) {
        Range = range;
        if (!Left) return;
        float m = (range.min + range.max) * 0.5f;
        Left->SetRange({range.min, m});
        Right->SetRange({m, range.max});
    }

    // Under a root of 0..8 with depth 2, the entry 1..3 goes to 0..4 and stays there, since
    // neither 0..2 nor 2..4 holds both its ends. The point 4..4 fits both halves of the root and
    // goes left.
    void AddEntry(const Entry& entry) {
        if (Place(Left.get(), entry) || Place(Right.get(), entry)) return;
        _entries.push_back(entry);
    }

    void GetEntries(RangeFloat query, std::vector<Entry>& result, BinarySearchStatistics& stats) const {
        stats.ReportNodeIteration();
        // An entry placed below lies wholly inside this node's range, so a query that misses the
        // range can miss no match by stopping here. The node has already been counted by then.
        if (!CheckRange(query, Range)) return;
        GetThisEntries(query, result, stats);
        if (Left) Left->GetEntries(query, result, stats);
        if (Right) Right->GetEntries(query, result, stats);
    }

    void GetThisEntries(RangeFloat query, std::vector<Entry>& result, BinarySearchStatistics& stats) const {
        for (auto& e : _entries)
            if (CheckRange(query, e->Range)) {
                result.push_back(e);
                // Counted on a match only, so after a query this total equals the number of
                // results.
                stats.ReportEntryIteration();
            }
    }

    void Clear() {
        Range = {};
        _entries.clear();
        if (Left) Left->Clear();
        if (Right) Right->Clear();
    }

    // Two ranges overlap when each starts no later than the other ends: 2..4 and 4..6 touch at 4
    // and count as overlapping.
    static bool CheckRange(RangeFloat query, RangeFloat range) {
        return range.max >= query.min && range.min <= query.max;
    }

    static bool Place(BinarySearchNode* child, const Entry& entry) {
        if (!child || !child->Range.IsInRange(entry->Range.min) || !child->Range.IsInRange(entry->Range.max))
            return false;
        child->AddEntry(entry);
        return true;
    }

    RangeFloat Range;
    std::unique_ptr<BinarySearchNode> Left, Right;
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

template <class T>
class BinarySearchFloat {
public:
    using Entry = std::shared_ptr<BinarySearchEntry<T>>;

    explicit BinarySearchFloat(int depth) : _root(depth) {}

    // Not searchable until the next Build.
    Entry AddEntry(RangeFloat range, T userData) {
        auto entry = std::make_shared<BinarySearchEntry<T>>(BinarySearchEntry<T>{range, std::move(userData)});
        // The first entry sets the range outright, so the default value never widens it: 5..7
        // followed by 10..12 gives 5..12.
        if (!_hasRange) {
            _range = range;
            _hasRange = true;
        } else {
            if (range.min < _range.min) _range.min = range.min;
            if (range.max > _range.max) _range.max = range.max;
        }
        _entries.push_back(entry);
        return entry;
    }

    void Build() {
        // Node AddEntry only appends, so without this clear a second Build would file every entry
        // twice and queries would return duplicates.
        _root.Clear();
        _root.SetRange(_range);
        for (auto& e : _entries) _root.AddEntry(e);
    }

    void GetEntries(RangeFloat query, std::vector<Entry>& result) {
        result.clear();
        _statistics.Clear();
        _root.GetEntries(query, result, _statistics);
    }

    void Clear() {
        _range = {};
        _hasRange = false;
        _root.Clear();
        _entries.clear();
    }

    const BinarySearchStatistics& Statistics() const { return _statistics; }
    const BinarySearchNode<T>& root() const { return _root; }

private:
    BinarySearchStatistics _statistics;
    std::vector<Entry> _entries;
    BinarySearchNode<T> _root;
    RangeFloat _range;
    bool _hasRange = false;
};

}  // namespace Tavo::Core::BinarySearch
