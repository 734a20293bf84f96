// A jigsaw piece through the drag-and-drop surface: lifted while dragged, the shadow landing
// after a drop, kept after a cancel.

#include <gtest/gtest.h>

#include "components/input/Collider2D_DragAndDrop.h"
#include "engine/physics2d/Collider2D.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"
#include "rewards/jigsaw/LayoutController.h"
#include "rewards/scene/JigsawTemplates.h"
#include "tests/components/ComponentsFixture.h"

using namespace Pigmo::Minigames::Rewards;
using Pigmo::Minigames::Components::Collider2D_DragAndDrop;

namespace {
// Fixture with a real board, pieces and slots, and a drag surface that turns simulated pointer
// moves into drags. The tests call Initialize themselves, after the constructor has filled in the
// roots, meshes and templates that the layout builds from.
class PieceTest : public TestSupport::ComponentsTest {
protected:
    PieceTest() {
        Engine::App::BuildScope scope(app);
        auto art = LoadJigsawArt();
        auto* board = Engine::GameObject::Create("Board");
        // The board is scaled down, so a 20 by 14 layout covers 6 by 4.2 world units and fits
        // inside the 30 by 20 surface. Positions given to the pointer are world positions, not
        // board units.
        board->transform()->set_localScale({0.3f, 0.3f, 1});
        layout = board->AddComponent<LayoutController>();
        layout->_dropsRoot = Engine::GameObject::Create("Drops", board->transform())->transform();
        layout->_dragsRoot = Engine::GameObject::Create("Drags", board->transform())->transform();
        layout->_puzzlePartMeshes = art->meshes;
        layout->_dragPartTemplate = PieceTemplate(art);
        layout->_dropPartTemplate = SlotTemplate(art);
        auto* s = AddBox("Surface", {0, 0, -1}, {30, 20}, TestSupport::kLayerSurface);
        surface = s->gameObject()->AddComponent<Collider2D_DragAndDrop>();
        // Two masks split the work: the event system looks for the surface alone, and the surface
        // then casts its own rays at pieces and slots.
        surface->_raycastMask = (1u << kPieceLayer) | (1u << kSlotLayer);
        Engine::UI::EventSystem::Of(app).physicsEventMask = TestSupport::Bit(TestSupport::kLayerSurface);
    }
    LayoutController* layout = nullptr;
    Collider2D_DragAndDrop* surface = nullptr;
};
}  // namespace

TEST_F(PieceTest, DraggedPieceRisesThenItsShadowLandsAndHides) {
    layout->Initialize({2, 2}, {20, 14});
    auto pair = layout->DragDropControllers()(0, 0);
    DragController& piece = *pair->_dragController;
    // Pieces start far to the right of the board, so this one is brought to a free spot where the
    // pointer can reach it.
    piece.transform()->set_position({-4, -2, 0});
    piece.Show(true).Forget();
    Frames(2);
    Engine::Vector3 at = piece.transform()->position();
    // The last argument leaves the pointer down, so the raised sorting order can be read in
    // mid-drag, before Up ends it.
    DragTo({at.x, at.y}, {-5, -3}, false);
    EXPECT_EQ(piece.sortingGroup()->sortingOrder(), DragController::kDraggedOrder);
    Up({-5, -3});  // over nothing: back it goes, shadow kept
    Frames(30);
    EXPECT_EQ(piece.sortingGroup()->sortingOrder(), 0);
    EXPECT_TRUE(piece._shadowRoot->gameObject()->activeSelf());

    Engine::Vector3 slot = pair->_dropController->transform()->position();
    // Read again, because the cancelled drag moved the piece since the first reading.
    at = piece.transform()->position();
    DragTo({at.x, at.y}, {slot.x, slot.y});
    Frames(10);  // the move onto the slot (0.1 s), then part of the shadow's slide
    EXPECT_EQ(piece.transform()->parent(), pair->_dropController->transform());
    // The piece already belongs to the slot here while its shadow is still sliding; the shadow is
    // switched off at the end of the slide, not at the drop.
    EXPECT_TRUE(piece._shadowRoot->gameObject()->activeSelf());
    Frames(20);
    EXPECT_FALSE(piece._shadowRoot->gameObject()->activeSelf());
    EXPECT_FALSE(pair->_dropController->GetComponent<Engine::BoxCollider2D>()->enabled());
}

TEST_F(PieceTest, RunEffectShowsTheEffectForOneAndAHalfSeconds) {
    layout->Initialize({2, 2}, {20, 14});
    DragController& piece = *layout->DragDropControllers()(1, 1)->_dragController;
    EXPECT_FALSE(piece._effectObject->activeSelf());
    auto effect = piece.RunEffect();
    EXPECT_TRUE(piece._effectObject->activeSelf());
    // 80 frames of 1/60 s are 1.33 s, just short of the effect's end; the 15 below bring the total
    // to 1.58 s, just past it. Changing either count must keep 1.5 s between the two sums.
    Frames(80, 1.0f / 60);
    EXPECT_TRUE(piece._effectObject->activeSelf());
    Frames(15, 1.0f / 60);
    EXPECT_TRUE(effect.IsCompleted());
    EXPECT_FALSE(piece._effectObject->activeSelf());
}
