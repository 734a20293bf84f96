/*
 * Checks a binary tree that sorts items by their boxes and answers frustum queries, starting from
 * the splitting rule and the plane-box test and ending with whole searches. An item sinks from the
 * root while one half holds its whole box, and stays at the node where neither half does. The tree
 * works on pointers to items that the tests own, so a changed box takes effect in the layout once
 * InsertOrUpdate or UpdateItems places the item again. The last test compares searches with a
 * plain loop over the same boxes.
 */
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "splines/frustum/DynamicBspTree.h"
#include "tests/common/TestApp.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Bounds;
using Engine::Vector3;
using SplineTests::Near;
using namespace Tavo::Splines::Core::Frustum;
using namespace Tavo::Splines::Core::Frustum::Bsp;

namespace {

// The box is a public field, so a test can move an item while the tree already holds its pointer.
struct Box : IAabb {
    Bounds box;
    explicit Box(Bounds b) : box(b) {}
    Bounds bounds() const override { return box; }
};
// Does not derive from IAabb, so the tree has no box to read from it.
struct NoBox {
    virtual ~NoBox() = default;
};

using Tree = DynamicBspTree<const IAabb*>;

// Finds the node that holds an item by scanning the whole tree, independent of the tree's own
// lookup. Returns null when no node holds it.
template <class T>
const BspAabbNode<T>* Holder(const DynamicBspTree<T>& tree, const T& item) {
    std::vector<BspAabbNode<T>*> nodes;
    tree.GetAllNodes(nodes);
    for (auto* n : nodes)
        for (auto* i : n->items())
            if (i->item == item) return n;
    return nullptr;
}

// An orthographic view looking down -z at the given x/y window, depth 0..2000 from z = 1000.
FrustumWorldPlanes OrthoFrustum(float left, float right, float bottom, float top) {
    // The view matrix shifts the world by -1000 in z, so world z 1000 is depth 0 and world z -1000
    // is depth 2000. Anything above z 1000 is behind the viewer.
    Engine::Matrix4x4 proj = Engine::Matrix4x4::Ortho(left, right, bottom, top, 0, 2000);
    Engine::Matrix4x4 view = Engine::Matrix4x4::TRS({0, 0, -1000}, {}, {1, 1, 1});  // world z 1000 -> 0
    FrustumWorldPlanes f;
    FrustumPlanesExtension::FromCamera(f, proj * view);
    return f;
}

TEST(BoundsSplitExtension, LongestAxisAndTies) {
    Bounds b0, b1;
    // The second argument of Bounds is the full size. The x length of 4 is cut into halves of 2
    // centred at +1 and -1, and the first output is the positive half. On a tie the later axis
    // wins, as the next two cases show.
    BoundsSplitExtension::LongAxisSplit(Bounds({0, 0, 0}, {4, 2, 2}), b0, b1);
    EXPECT_TRUE(Near(b0.center, {1, 0, 0}));
    EXPECT_TRUE(Near(b1.size(), {2, 2, 2}));
    BoundsSplitExtension::LongAxisSplit(Bounds({0, 0, 0}, {2, 2, 1}), b0, b1);  // x = y: y
    EXPECT_TRUE(Near(b0.center, {0, 0.5f, 0}));
    BoundsSplitExtension::LongAxisSplit(Bounds({0, 0, 0}, {2, 2, 2}), b0, b1);  // cube: z
    EXPECT_TRUE(Near(b1.center, {0, 0, -0.5f}));
}

TEST(FrustumWorldPlanes, PlaneBoxTest) {
    FrustumWorldPlanes f = OrthoFrustum(-10, 10, -5, 5);
    EXPECT_TRUE(f.IsVisible(Bounds({0, 0, 0}, {1, 1, 1})));
    EXPECT_TRUE(f.IsVisible(Bounds({10, 0, 0}, {1, 1, 1})));  // crossing the right plane
    // Half the box size is 0.5, so this box spans 10.5 to 11.5 and lies wholly beyond the plane at
    // 10. The box before it spans 9.5 to 10.5 and still counts as visible.
    EXPECT_FALSE(f.IsVisible(Bounds({11, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(f.IsVisible(Bounds({0, -6, 0}, {1, 1, 1})));
    EXPECT_FALSE(f.IsVisible(Bounds({0, 0, 1200}, {1, 1, 1})));  // behind the camera
}

using FrustumFromCamera = TestSupport::AppTest;

// An orthographic size of 5 is half the view height, and aspect 2 makes the half width 10. The
// camera sits at z -10 and looks along +z, opposite to the matrix helper above.
TEST_F(FrustumFromCamera, PlanesOfAnOrthographicCamera) {
    auto* go = Engine::GameObject::Create("camera");
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<Engine::Camera>();
    cam->set_orthographicSize(5);
    cam->set_aspect(2);
    FrustumWorldPlanes f;
    FrustumPlanesExtension::FromCamera(f, *cam);
    EXPECT_TRUE(f.IsVisible(Bounds({9, 4, 0}, {1, 1, 1})));
    EXPECT_FALSE(f.IsVisible(Bounds({11, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(f.IsVisible(Bounds({0, 6, 0}, {1, 1, 1})));
    EXPECT_FALSE(f.IsVisible(Bounds({0, 0, -20}, {1, 1, 1})));  // behind the camera
    EXPECT_TRUE(f.IsVisible(Bounds({0, 0, 500}, {1, 1, 1})));   // no depth limit
}

TEST(DynamicBspTree, DefaultLayoutAndPlacement) {
    Tree tree;
    std::vector<BspAabbNode<const IAabb*>*> nodes;
    tree.GetAllNodes(nodes);
    // A root and eight levels of splits: 2^9 - 1 nodes. The list is in depth-first order with the
    // first child leading, so index 1 is the root's positive z half and index 8 the first leaf.
    ASSERT_EQ(nodes.size(), 511u);
    EXPECT_TRUE(Near(nodes[1]->bounds().center, {0, 0, 256}));      // first split along z
    // The root box is 1024 on a side. Three halvings leave 128 in z and y, and two leave 256 in x.
    EXPECT_TRUE(Near(nodes[8]->bounds().size(), {256, 128, 128}));  // a leaf: z y x z y x z y
    EXPECT_EQ(nodes[8]->childs0(), nullptr);

    Box small(Bounds({10, 10, 10}, {1, 1, 1}));
    Box spanning(Bounds({10, 10, 0}, {1, 1, 1}));
    Box outside(Bounds({5000, 0, 0}, {1, 1, 1}));
    tree.InsertOrUpdateRange(std::vector<const IAabb*>{&small, &spanning, &outside});
    // The corners at 9.5 and 10.5 stay on the positive side of each split, which ends in the leaf
    // covering 0 to 256 in x and 0 to 128 in y and z.
    EXPECT_TRUE(Near(Holder<const IAabb*>(tree, &small)->bounds().center, {128, 64, 64}));
    EXPECT_TRUE(Near(Holder<const IAabb*>(tree, &small)->bounds().size(), {256, 128, 128}));
    EXPECT_EQ(Holder<const IAabb*>(tree, &spanning), nodes[0]);  // neither half holds both corners
    // An item outside the root box is kept at the root instead of being rejected.
    EXPECT_EQ(Holder<const IAabb*>(tree, &outside), nodes[0]);
    EXPECT_TRUE(tree.Contains(&small));

    // Items without a box sink into the positive half at every level and always pass.
    DynamicBspTree<const NoBox*> plain;
    NoBox nb;
    plain.InsertOrUpdate(&nb);
    const auto* n = Holder<const NoBox*>(plain, &nb);
    EXPECT_EQ(n->childs0(), nullptr);
    EXPECT_TRUE(Near(n->bounds().center, {384, 448, 448}));
    EXPECT_TRUE(FrustumCheckAabb<const NoBox*>().IsVisible(OrthoFrustum(-1, 1, -1, 1), &nb));
    EXPECT_TRUE(AabbCheck<const NoBox*>().Contains(Bounds({}, {}), &nb));
    std::vector<const NoBox*> seen;
    // The view is aimed at the leaf that holds the item, which covers 256 to 512 in x and 384 to
    // 512 in y.
    plain.Search(OrthoFrustum(300, 400, 400, 500), seen);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(DynamicBspTree, MovingRemovingAndReconfiguring) {
    Tree tree;
    Box item(Bounds({10, 10, 10}, {1, 1, 1}));
    tree.InsertOrUpdate(&item);
    const auto* leaf = Holder<const IAabb*>(tree, &item);
    item.box.center = {20, 20, 20};  // still inside the leaf
    tree.UpdateItems();
    EXPECT_EQ(Holder<const IAabb*>(tree, &item), leaf);
    item.box.center = {-20, 10, 10};  // across the x split
    tree.InsertOrUpdate(&item);
    const auto* moved = Holder<const IAabb*>(tree, &item);
    EXPECT_NE(moved, leaf);
    EXPECT_TRUE(Near(moved->bounds().center, {-128, 64, 64}));
    // Inserting a pointer the tree already holds must move it: the new leaf has one entry and the
    // old leaf none.
    EXPECT_EQ(moved->items().size(), 1u);
    EXPECT_TRUE(leaf->items().empty());

    Box other(Bounds({300, -300, -300}, {2, 2, 2}));
    tree.InsertOrUpdate(&other);
    // A new configuration has to carry the items over into the new nodes. Node pointers taken
    // before this call are not used after it.
    tree.SetConfig({Bounds({0, 0, 0}, {2048, 2048, 2048}), 3});
    std::vector<const IAabb*> all;
    tree.GetAll(all);
    EXPECT_EQ(all.size(), 2u);
    tree.Search(OrthoFrustum(-400, 400, -400, 400), all);
    // The list already held two items, so a search that appended would give four.
    EXPECT_EQ(all.size(), 2u);

    tree.Remove(&item);
    EXPECT_FALSE(tree.Contains(&item));
    // Removing an item the tree does not hold is an error, not a silent no-op.
    EXPECT_THROW(tree.Remove(&item), std::out_of_range);
    tree.Clear();
    tree.GetAll(all);
    EXPECT_TRUE(all.empty());
    std::vector<BspAabbNode<const IAabb*>*> nodes;
    tree.GetAllNodes(nodes);
    // Depth 3 gives 2^4 - 1 nodes.
    EXPECT_EQ(nodes.size(), 15u);  // the node tree stays
}

TEST(DynamicBspTree, ItemsOutsideTheRootBoxStayFindable) {
    // A small tree far from the view: its root box is out of the frustum, but an item kept at the
    // root lies outside that box, inside the view.
    Tree tree({Bounds({1000, 1000, 0}, {10, 10, 10}), 2});
    Box visible(Bounds({0, 0, 0}, {1, 1, 1}));
    Box hidden(Bounds({500, 0, 0}, {1, 1, 1}));
    tree.InsertOrUpdate(&visible);
    tree.InsertOrUpdate(&hidden);
    FrustumWorldPlanes view = OrthoFrustum(-10, 10, -10, 10);
    std::vector<BspAabbNode<const IAabb*>*> nodes;
    // The node search tests node boxes alone, and the root box near (1000, 1000) misses the view.
    tree.SearchNodes(view, nodes);
    EXPECT_TRUE(nodes.empty());
    std::vector<const IAabb*> found;
    tree.Search(view, found);
    // The item search must still look at items kept at the root and test each by its own box: the
    // one at x 500 is outside the window of -10 to 10.
    EXPECT_EQ(found, std::vector<const IAabb*>{&visible});
}

// The query must list exactly the items whose own box passes the plane-box test.
TEST(DynamicBspTree, SearchMatchesBruteForceVisibility) {
    std::mt19937 rng(11);
    // Positions reach 700 while the root box ends at 512, so items outside the root take part as
    // well. The numbers drawn may differ between standard libraries, but the expected lists are
    // built from the same boxes.
    std::uniform_real_distribution<float> pos(-700, 700), size(0.5f, 120), win(-500, 500);
    // Each box has its own allocation because the tree keeps raw pointers, which must survive the
    // growth of this vector.
    std::vector<std::unique_ptr<Box>> boxes;
    Tree tree;
    for (int i = 0; i < 2000; ++i) {
        boxes.push_back(
            std::make_unique<Box>(Bounds({pos(rng), pos(rng), pos(rng)}, {size(rng), size(rng), size(rng)})));
        tree.InsertOrUpdate(boxes.back().get());
    }
    // Move a third of them and re-sort.
    for (size_t i = 0; i < boxes.size(); i += 3) boxes[i]->box.center = {pos(rng), pos(rng), pos(rng)};
    // Needed before searching, as the moved items still sit in the nodes chosen for their old
    // positions.
    tree.UpdateItems();
    std::vector<const IAabb*> found;
    size_t total = 0;
    for (int k = 0; k < 20; ++k) {
        float x0 = win(rng), y0 = win(rng);
        // Adding 1 keeps the window from having zero width or height, which an orthographic
        // projection cannot divide by.
        float w = std::fabs(win(rng)) + 1, h = std::fabs(win(rng)) + 1;
        FrustumWorldPlanes view = OrthoFrustum(x0, x0 + w, y0, y0 + h);
        tree.Search(view, found);
        std::vector<const IAabb*> expected;
        for (auto& b : boxes)
            if (view.IsVisible(b->box)) expected.push_back(b.get());
        // The search returns items in tree order, so both lists are sorted by address first.
        // Comparing whole lists then catches missing, extra and repeated items.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << k;
        total += expected.size();
    }
    // Guards against a run in which the views see next to nothing and the comparisons pass on
    // empty lists.
    EXPECT_GT(total, 200u);
}

}  // namespace
