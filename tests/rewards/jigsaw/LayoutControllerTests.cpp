// The jigsaw board: cell geometry, the pieces' texture mapping, interlocking side shapes, the
// cell map read past its border, and the show, hide and fade of pieces and slots.

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "core/collections/ListExtension.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "rewards/jigsaw/ClampedMap.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"
#include "rewards/jigsaw/LayoutController.h"
#include "rewards/maker/JigsawMaker.h"
#include "rewards/scene/JigsawTemplates.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Rewards;
using Engine::Vector2;
using Engine::Vector3;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // The tolerance is absolute and applies to each axis alone. A NaN coordinate fails the
    // comparison, so it is reported as a mismatch.
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Fixture for the layout without any input: a board at scale 1 whose local positions can be
// compared directly with the numbers in the tests. Each test picks its own board size through
// Initialize.
class LayoutTest : public TestSupport::AppTest {
protected:
    LayoutTest() : art(LoadJigsawArt()) {
        Engine::App::BuildScope scope(app);
        auto* root = Engine::GameObject::Create("Board");
        layout = root->AddComponent<LayoutController>();
        layout->_dropsRoot = Engine::GameObject::Create("Drops", root->transform())->transform();
        layout->_dragsRoot = Engine::GameObject::Create("Drags", root->transform())->transform();
        layout->_containerRoot = Engine::GameObject::Create("Tray", root->transform())->transform();
        layout->_puzzlePartMeshes = art->meshes;
        // Edges, outlines and hints share one numbering by side shape, which the interlocking test
        // relies on when it looks up all three with the same index.
        layout->_puzzlePartEdgeSprites = art->edges;
        layout->_puzzlePartOutlineSprites = art->outlines;
        layout->_puzzlePartHintSprites = art->hints;
        layout->_dragPartTemplate = PieceTemplate(art);
        layout->_dropPartTemplate = SlotTemplate(art);
        layout->_sharedMaterial = Engine::Material::Create("Sprites/Default");
        auto* back = Engine::GameObject::Create("Back", root->transform());
        layout->_backMeshFilter = back->AddComponent<Engine::MeshFilter>();
        back->AddComponent<Engine::MeshRenderer>();
        layout->_frame1SpriteRenderer =
            Engine::GameObject::Create("Frame1", root->transform())->AddComponent<Engine::SpriteRenderer>();
        layout->_frame2SpriteRenderer =
            Engine::GameObject::Create("Frame2", root->transform())->AddComponent<Engine::SpriteRenderer>();
    }

    // Takes column, then row. Past the border the map gives null, and the interlocking test uses
    // that to recognise an outer side.
    DragDropPairPtr Cell(int x, int y) const { return layout->DragDropControllers()(x, y); }
    // The shape a piece's side got, read back from its edge sprite.
    int ShapeOf(const DragController& piece, int side) const {
        auto& sprite = piece.EdgeSpriteRenderers()[size_t(side)]->sprite();
        // Sprites are compared by identity with the loaded art. The -1 for an unknown sprite
        // cannot slip through the interlocking check, since -1 plus the largest shape, 2, is still
        // not 3.
        for (int s = 0; s < 3; ++s)
            if (sprite == art->edges[size_t(s)]) return s;
        return -1;
    }
    // One side's border (every vertex but the cell centre) on the board, where the cell sits.
    std::vector<Vector3> Border(const DragDropPair& pair, int side) const {
        std::vector<Vector3> out;
        // The slot gives the cell's place because the piece itself waits away from the board. The
        // mesh is already in board units, so adding the offset is enough.
        Vector3 cell = pair._dropController->transform()->localPosition();
        auto& v = pair._dragController->MeshFilters()[size_t(side)]->sharedMesh()->vertices;
        for (size_t i = 1; i < v.size(); ++i) out.push_back({v[i].x + cell.x, v[i].y + cell.y, 0});
        return out;
    }

    // The same art object the layout was given, kept so that sprites on the pieces can be matched
    // against it.
    std::shared_ptr<const JigsawArt> art;
    LayoutController* layout = nullptr;
};

}  // namespace

TEST(ClampedMap, ReadsPastTheBorderGiveNothingAndWritesThereAreRefused) {
    // Three columns and two rows, so x runs over 0..2 and y over 0..1; (2, 1) is the last valid
    // cell.
    ClampedMap<std::shared_ptr<int>> map(3, 2);
    map.Set(2, 1, std::make_shared<int>(7));
    EXPECT_EQ(*map(2, 1), 7);
    EXPECT_EQ(map(0, 0), nullptr);
    // One step outside on each of the four sides, then a valid column with a row past the end.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {2, 2}})
        EXPECT_EQ(map(x, y), nullptr) << x << "," << y;
    // Even an empty value is refused, so it is the position that decides and not what is written.
    EXPECT_THROW(map.Set(3, 0, nullptr), std::out_of_range);
    // A negative size becomes an empty map instead of a huge allocation.
    EXPECT_EQ(ClampedMap<std::shared_ptr<int>>(-2, 4).width(), 0);
}

TEST_F(LayoutTest, TwoByTwoBoardPlacesCellsFramesAndTrayScale) {
    layout->Initialize({2, 2}, {20, 14});
    // Cells are 20 / 2 = 10 wide and 14 / 2 = 7 high around the board's centre, so the first
    // centre is at -10 + 5 = -5 and 7 - 3.5 = 3.5. Row 0 is the top row.
    const Vector3 centres[] = {{-5, 3.5f, 1}, {5, 3.5f, 1}, {-5, -3.5f, 1}, {5, -3.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        // Indices run row by row: 2 is column 0 of row 1, the bottom left cell.
        auto pair = Cell(i % 2, i / 2);
        ASSERT_TRUE(pair && pair->_dragController && pair->_dropController);
        EXPECT_EQ(pair->_index, i);
        EXPECT_EQ(pair->_dragController->ID(), i);
        EXPECT_EQ(pair->_dropController->ID(), i);
        EXPECT_TRUE(Near(pair->_dropController->transform()->localPosition(), centres[i]));
        // Pieces wait out of view, 40 units to the right, at tray size.
        EXPECT_TRUE(
            Near(pair->_dragController->transform()->localPosition(), centres[i] + Vector3{40, 0, 0}));
        // The tray scale grows with the number of cells along a side: 0.45 for two and 0.675 for
        // three. A piece is therefore 4.5 units wide in the tray on both boards, as 10 * 0.45 and
        // 6.667 * 0.675.
        EXPECT_TRUE(Near(pair->_dragController->transform()->localScale(), {0.45f, 0.45f, 1}));
        auto size = pair->_dragController->GetComponent<Engine::BoxCollider2D>()->size();
        EXPECT_FLOAT_EQ(size.x, 10);
        EXPECT_FLOAT_EQ(size.y, 7);
        // The sprite roots are stretched to the cell: its size divided by 10.24, so 10 / 10.24 =
        // 0.9765625 across and 7 / 10.24 = 0.68359375 up. Edge, outline and hint must agree or
        // they would not line up.
        EXPECT_TRUE(Near(pair->_dragController->EdgeRoot()->localScale(), {0.9765625f, 0.68359375f, 1}));
        EXPECT_TRUE(Near(pair->_dropController->OutlineRoot()->localScale(), {0.9765625f, 0.68359375f, 1}));
        EXPECT_TRUE(Near(pair->_dropController->HintRoot()->localScale(), {0.9765625f, 0.68359375f, 1}));
    }
    // The frames exceed the 20 by 14 board by a fixed 0.56 and 0.84 in both directions, whatever
    // the proportions, and the first one starts fully transparent.
    EXPECT_FLOAT_EQ(layout->_frame1SpriteRenderer->size().x, 20.56f);
    EXPECT_FLOAT_EQ(layout->_frame1SpriteRenderer->size().y, 14.56f);
    EXPECT_FLOAT_EQ(layout->_frame2SpriteRenderer->size().x, 20.84f);
    EXPECT_FLOAT_EQ(layout->_frame2SpriteRenderer->size().y, 14.84f);
    EXPECT_FLOAT_EQ(layout->_frame1SpriteRenderer->color().a, 0);
    // A camera of the board's own size maps the back quad onto the whole capture.
    auto& uv = layout->_backMeshFilter->sharedMesh()->uv;
    ASSERT_EQ(uv.size(), 4u);
    // The quad's vertices go bottom left, bottom right, top left, top right.
    const Vector2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, corners[i].x);
        EXPECT_FLOAT_EQ(uv[i].y, corners[i].y);
    }
}

TEST_F(LayoutTest, ThreeByThreeTrayScaleAndSpriteRoots) {
    layout->Initialize({3, 3}, {20, 14});
    auto pair = Cell(1, 1);
    EXPECT_TRUE(Near(pair->_dragController->transform()->localScale(), {0.675f, 0.675f, 1}));
    // Same rule as on the smaller board: 6.667 / 10.24 and 4.667 / 10.24.
    EXPECT_TRUE(Near(pair->_dragController->EdgeRoot()->localScale(), {0.6510417f, 0.4557292f, 1}));
    EXPECT_EQ(layout->GetPairsShuffled().size(), 9u);
}

TEST_F(LayoutTest, PiecesMapTheirVerticesIntoTheCaptureView) {
    // A fixture mesh: the cell corner (0.5, 0.5) and a tab point outside the cell.
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->vertices = {{0, 0, 0}, {0.5f, 0.5f, 0}, {-0.6f, 0, 0}};
    mesh->triangles = {0, 1, 2};
    // Every entry gets the same mesh, so the result does not depend on which shapes the random
    // choice gives the sides.
    layout->_puzzlePartMeshes.fill(mesh);
    layout->Initialize({2, 2}, {20, 14});
    DragController& topLeft = *Cell(0, 0)->_dragController;
    auto& copy = topLeft.MeshFilters()[0]->sharedMesh();
    ASSERT_NE(copy, mesh);  // each piece works on its own copy
    EXPECT_EQ(copy->name, DragController::kGeneratedMeshName);
    // The shadow uses the piece's own copy, so the two outlines cannot differ.
    EXPECT_EQ(topLeft.ShadowMeshFilters()[0]->sharedMesh(), copy);
    // Vertices are multiplied by the cell size: 0.5 * 10 = 5 and 0.5 * 7 = 3.5.
    EXPECT_TRUE(Near(copy->vertices[1], {5, 3.5f, 0}));
    // The texture position is where the vertex lies on the solved board. The cell centre is (-5,
    // 3.5), so the corner is at (0, 7), which is halfway across the 20 units and at the very top
    // of the 14.
    EXPECT_FLOAT_EQ(copy->uv[1].x, 0.5f);
    EXPECT_FLOAT_EQ(copy->uv[1].y, 1);
    // The tab point lies at -0.6 * 10 - 5 = -11, one unit left of the board's edge at -10, hence
    // -1 / 20. Its height is 3.5, and (3.5 + 7) / 14 gives 0.75.
    EXPECT_NEAR(copy->uv[2].x, -0.05f, 1e-6f);  // outside 0..1, kept as computed
    EXPECT_FLOAT_EQ(copy->uv[2].y, 0.75f);
    EXPECT_EQ(mesh->vertices[1].x, 0.5f);  // the authored mesh is untouched
}

TEST_F(LayoutTest, NeighbouringSidesInterlockOnEveryBoard) {
    // Sides are numbered up, down, left, right, so 0 faces 1 and 2 faces 3. This table and the dx
    // and dy steps below must keep the same order.
    const int opposite[] = {1, 0, 3, 2};
    for (uint64_t seed : {1u, 2u, 3u, 42u, 77u})
        for (Engine::Vector2Int size : {Engine::Vector2Int{2, 2}, {3, 3}, {4, 2}}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " board " + std::to_string(size.x) + "x" +
                         std::to_string(size.y));
            // Seeding has to come before Initialize, which draws the side shapes; it makes a
            // failure repeatable from the seed in the trace.
            Engine::Random::InitState(seed);
            layout->Initialize(size, {20, 14});
            std::set<int> seen;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    const DragController& piece = *Cell(x, y)->_dragController;
                    const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
                    for (int side = 0; side < 4; ++side) {
                        auto other = Cell(x + dx[side], y + dy[side]);
                        int shape = ShapeOf(piece, side);
                        // No neighbour means an outer side, which has to be the flat shape 0.
                        if (!other) {
                            EXPECT_EQ(shape, 0) << "border side " << side << " of " << x << "," << y;
                            continue;
                        }
                        seen.insert(shape);
                        // With shapes 0 to 2, a sum of 3 is only possible as 1 + 2, so this
                        // demands a matching pair and also rules out flat sides inside the board.
                        EXPECT_EQ(shape + ShapeOf(*other->_dragController, opposite[side]), 3)
                            << "side " << side << " of " << x << "," << y;
                        // The slot's outline and highlight follow the piece's shape.
                        auto& slot = *Cell(x, y)->_dropController;
                        EXPECT_EQ(slot.OutlineSpriteRenderers()[size_t(side)]->sprite(),
                                  art->outlines[size_t(shape)]);
                        EXPECT_EQ(slot.HintSpriteRenderers()[size_t(side)]->sprite(),
                                  art->hints[size_t(shape)]);
                        // Geometrically: the two borders, each at its cell, trace one curve.
                        auto mine = Border(*Cell(x, y), side), theirs = Border(*other, opposite[side]);
                        // Stops the test here on a mismatch, since the loop below indexes both
                        // lists by the length of the first.
                        ASSERT_EQ(mine.size(), theirs.size());
                        // The two meshes run along the shared border in opposite directions, so
                        // the first point of one is compared with the last of the other.
                        for (size_t i = 0; i < mine.size(); ++i)
                            EXPECT_TRUE(Near(mine[i], theirs[theirs.size() - 1 - i], 2e-3f)) << "point " << i;
                    }
                }
            // Guards against a loop that compared nothing: at least one inner side with a real
            // shape must have been met.
            EXPECT_TRUE(seen.count(1) || seen.count(2));
            layout->DeInitialize();
            // Gives the destroyed pieces and slots a frame to go away before the next board is
            // built under the same roots.
            Frames(1);
        }
}

TEST_F(LayoutTest, ShowInstantCompletesAtOnceAnimatedWaitsForTheVisibleState) {
    layout->Initialize({2, 2}, {20, 14});
    Frames(1);
    auto instant = Cell(0, 0)->_dragController->Show(true);
    // No frame runs between the call and this check: an instant show must not wait for the
    // animator, while the animated one below needs frames to finish.
    EXPECT_TRUE(instant.IsCompleted());
    auto animated = Cell(1, 0)->_dragController->Show(false);
    EXPECT_FALSE(animated.IsCompleted());
    Frames(2);
    EXPECT_TRUE(animated.IsCompleted());
    auto slot = Cell(0, 1)->_dropController->Show();
    Frames(2);
    EXPECT_TRUE(slot.IsCompleted());
    Cell(0, 1)->_dropController->SetHintVisible(true);
    Frames(2);
    EXPECT_TRUE(Cell(0, 1)->_dropController->HintVisible());
    // Checked through the hierarchy, so a hint that is on under a hidden slot would fail.
    EXPECT_TRUE(Cell(0, 1)->_dropController->HintRoot()->gameObject()->activeInHierarchy());
}

TEST_F(LayoutTest, PlacedPiecesFadeWithTheOthersInsteadOfVanishing) {
    layout->Initialize({2, 2}, {20, 14});
    auto placed = Cell(0, 0);
    // Puts the piece where a drop leaves it, as a child of its slot; the second argument keeps its
    // world position.
    placed->_dragController->transform()->SetParent(placed->_dropController->transform(), true);
    placed->_dragController->Show(true).Forget();
    Frames(2);
    auto hidden = layout->HideBack();
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(placed->_dropController->gameObject()->activeInHierarchy());
    // A child of an inactive object is never active in the hierarchy. The slot is already off, so
    // this passes only if HideBack took the piece out from under it first.
    EXPECT_TRUE(placed->_dragController->gameObject()->activeInHierarchy())
        << "a placed piece vanished with its slot";
    auto fade = layout->HideDrags();
    // 10 frames of 0.03 s are 0.3 s, in the middle of the fade; the next 15 bring it to 0.75 s,
    // past its end. The alpha is read from the one material the pieces share, so they fade
    // together.
    Frames(10, 0.03f);
    EXPECT_FALSE(fade.IsCompleted());
    EXPECT_GT(layout->material()->color().a, 0);
    EXPECT_LT(layout->material()->color().a, 1);
    Frames(15, 0.03f);
    EXPECT_TRUE(fade.IsCompleted());
    EXPECT_FLOAT_EQ(layout->material()->color().a, 0);
    // Being transparent is not enough: the piece object itself is switched off when the fade is
    // over.
    EXPECT_FALSE(placed->_dragController->gameObject()->activeSelf());
}

TEST_F(LayoutTest, EachBuildCopiesTheSharedMaterialForAllItsPieces) {
    layout->Initialize({2, 2}, {20, 14});
    // Held across the rebuild for the last check. The build must work on a copy, because fading
    // changes the material's alpha and would otherwise alter the configured one.
    auto first = layout->material();
    EXPECT_NE(first, layout->_sharedMaterial);
    auto renderer = Cell(1, 1)->_dragController->MeshFilters()[2]->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), first);
    layout->DeInitialize();
    Frames(1);
    EXPECT_FALSE(Cell(0, 0)->_dragController);  // destroyed; the map keeps its pairs until the next build
    layout->Initialize({3, 3}, {20, 14});
    EXPECT_NE(layout->material(), first);
}
