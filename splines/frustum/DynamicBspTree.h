#pragma once
// A fixed binary space partition of a box, built once to a given depth by halving the longest
// axis, into which items with boxes are sorted (each to the deepest node that contains it),
// moved and removed, and which lists the items that may be visible in a frustum. Items without a
// box, or that no child contains, stay higher up; items outside the root box stay at the root.
// T is a pointer or a hashable handle. The tree owns its nodes and item records.

#include <memory>
#include <unordered_map>
#include <vector>

#include "splines/frustum/Aabb.h"
#include "splines/frustum/BoundsSplitExtension.h"
#include "splines/frustum/FrustumWorldPlanes.h"

namespace Tavo::Splines::Core::Frustum::Bsp {

struct DynamicBspTreeConfig {
    Engine::Bounds bounds;
    int depth = 0;
    DynamicBspTreeConfig(Engine::Bounds b, int d) : bounds(b), depth(d) {}
};

template <class T>
class BspAabbNode;

template <class T>
struct BspItemNode {
    T item;
    BspAabbNode<T>* parent = nullptr;  // the node holding the item
};

template <class T>
class BspAabbNode {
public:
    explicit BspAabbNode(const Engine::Bounds& b) : _bounds(b) {}
    const Engine::Bounds& bounds() const { return _bounds; }
    BspAabbNode* childs0() const { return _childs0.get(); }
    BspAabbNode* childs1() const { return _childs1.get(); }
    const std::vector<BspItemNode<T>*>& items() const { return _items; }

private:
    template <class>
    friend class DynamicBspTree;
    Engine::Bounds _bounds;
    std::unique_ptr<BspAabbNode> _childs0, _childs1;  // both or neither
    std::vector<BspItemNode<T>*> _items;              // in the order they were added
};

template <class T>
class DynamicBspTree {
public:
    using Node = BspAabbNode<T>;
    using ItemNode = BspItemNode<T>;

    // Centre (0, 0, 0), size 1024 on every axis, depth 8: 511 nodes, leaves of 256 x 128 x 128.
    static DynamicBspTreeConfig defaultConfig() { return {Engine::Bounds({0, 0, 0}, {1024, 1024, 1024}), 8}; }

    DynamicBspTree() : DynamicBspTree(defaultConfig()) {}
    explicit DynamicBspTree(const DynamicBspTreeConfig& config)
        : frustumCheck(std::make_shared<FrustumCheckAabb<T>>()), aabbCheck(std::make_shared<AabbCheck<T>>()) {
        SetConfig(config);
    }

    std::shared_ptr<IFrustumCheck<T>> frustumCheck;  // may be null: every item of a visible node passes
    std::shared_ptr<IAabbCheck<T>> aabbCheck;

    // Builds a new node tree and places every held item into it.
    void SetConfig(const DynamicBspTreeConfig& config) {
        std::vector<ItemNode*> held = HeldItems();
        _root = CreateNode(config.bounds, config.depth);
        for (ItemNode* node : held) {
            node->parent = nullptr;  // the old tree is gone
            InsertNode(node);
        }
    }

    void InsertOrUpdate(const T& item) {
        auto it = _itemsMap.find(item);
        if (it != _itemsMap.end()) {
            UpdateNode(it->second.get());
            return;
        }
        auto node = std::make_unique<ItemNode>(ItemNode{item, nullptr});
        ItemNode* raw = node.get();
        _itemsMap.emplace(item, std::move(node));
        InsertNode(raw);
    }
    template <class Range>
    void InsertOrUpdateRange(const Range& items) {
        for (const T& item : items) InsertOrUpdate(item);
    }
    // Throws std::out_of_range for an item the tree does not hold.
    void Remove(const T& item) {
        ItemNode* node = _itemsMap.at(item).get();
        Detach(node);
        _itemsMap.erase(item);
    }
    bool Contains(const T& item) const { return _itemsMap.count(item) != 0; }
    void Clear() {
        for (auto& [item, node] : _itemsMap) Detach(node.get());
        _itemsMap.clear();
    }
    // Re-sorts every held item; run after items moved.
    void UpdateItems() {
        for (ItemNode* node : HeldItems()) UpdateNode(node);
    }

    void GetAllNodes(std::vector<Node*>& result) const {
        result.clear();
        CollectAll(_root.get(), result);
    }
    void GetAllNodes(const FrustumWorldPlanes&, std::vector<Node*>& result) const { GetAllNodes(result); }
    // Nodes whose box passes the plane-box test, in pre-order; a failing node's children are skipped.
    void SearchNodes(const FrustumWorldPlanes& frustum, std::vector<Node*>& result) const {
        result.clear();
        CollectVisible(_root.get(), frustum, result);
    }
    void GetAll(std::vector<T>& result) {
        result.clear();
        _visibleNodes.clear();
        CollectAll(_root.get(), _visibleNodes);
        for (Node* n : _visibleNodes)
            for (ItemNode* i : n->_items) result.push_back(i->item);
    }
    // The items that may be visible. Items kept at the root can lie outside the root's box, so
    // they are tested even when the root box itself is out of view.
    void Search(const FrustumWorldPlanes& frustum, std::vector<T>& result) {
        result.clear();
        _visibleNodes.clear();
        CollectVisible(_root.get(), frustum, _visibleNodes);
        auto take = [&](const Node* n) {
            for (ItemNode* i : n->_items)
                if (!frustumCheck || frustumCheck->IsVisible(frustum, i->item)) result.push_back(i->item);
        };
        if (_visibleNodes.empty()) take(_root.get());
        for (Node* n : _visibleNodes) take(n);
    }

private:
    // Every held item, in tree order (pre-order, then insertion order per node), so re-sorting
    // does not depend on the map's hash order.
    std::vector<ItemNode*> HeldItems() const {
        std::vector<ItemNode*> out;
        std::vector<Node*> nodes;
        CollectAll(_root.get(), nodes);
        for (Node* n : nodes) out.insert(out.end(), n->_items.begin(), n->_items.end());
        return out;
    }

    static std::unique_ptr<Node> CreateNode(const Engine::Bounds& bounds, int depth) {
        auto node = std::make_unique<Node>(bounds);
        if (depth > 0) {
            Engine::Bounds b0, b1;
            BoundsSplitExtension::LongAxisSplit(bounds, b0, b1);
            node->_childs0 = CreateNode(b0, depth - 1);
            node->_childs1 = CreateNode(b1, depth - 1);
        }
        return node;
    }

    void InsertNode(ItemNode* item) {
        Node* node = _root.get();
        while (node->_childs0) {
            if (aabbCheck->Contains(node->_childs0->_bounds, item->item))
                node = node->_childs0.get();
            else if (aabbCheck->Contains(node->_childs1->_bounds, item->item))
                node = node->_childs1.get();
            else
                break;
        }
        node->_items.push_back(item);
        item->parent = node;
    }

    void Detach(ItemNode* item) {
        if (!item->parent) return;
        auto& list = item->parent->_items;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == item) {
                list.erase(it);
                break;
            }
        item->parent = nullptr;
    }

    void UpdateNode(ItemNode* item) {
        if (item->parent && aabbCheck->Contains(item->parent->_bounds, item->item)) return;
        Detach(item);
        InsertNode(item);
    }

    static void CollectAll(Node* node, std::vector<Node*>& out) {
        if (!node) return;
        out.push_back(node);
        CollectAll(node->_childs0.get(), out);
        CollectAll(node->_childs1.get(), out);
    }
    static void CollectVisible(Node* node, const FrustumWorldPlanes& frustum, std::vector<Node*>& out) {
        if (!node || !frustum.IsVisible(node->_bounds)) return;
        out.push_back(node);
        CollectVisible(node->_childs0.get(), frustum, out);
        CollectVisible(node->_childs1.get(), frustum, out);
    }

    std::unordered_map<T, std::unique_ptr<ItemNode>> _itemsMap;
    std::vector<Node*> _visibleNodes;
    std::unique_ptr<Node> _root;
};

}  // namespace Tavo::Splines::Core::Frustum::Bsp
