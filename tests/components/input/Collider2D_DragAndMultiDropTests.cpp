/*
 * Drops pieces on a single target that holds several slots and chooses one from the drop point. On
 * a release the surface asks the target for a slot, flies the piece there and makes it the slot's
 * child; a null slot or a veto sends the piece back to the tray. Shelf plays the target and
 * remembers which slots are filled, and its drop calls share one trace with the pieces and the
 * surface's events.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/input/Collider2D_DragAndMultiDrop.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::Bit;
using TestSupport::ColliderOn;
using TestSupport::NameOf;
using TestSupport::TracedPiece;

namespace {

// A shelf with three slots side by side, 2 units apart; the slot nearest the drop point takes
// the object while it is empty.
struct Shelf : Engine::Component, ICollider2D_MultiDrop {
    TestSupport::Trace* trace = nullptr;
    std::vector<Engine::Transform*> slots;
    // Runs parallel to slots, one flag for each, so both vectors must grow together.
    std::vector<bool> filled;
    int asked = 0;
    // Looks only at x and needs a distance below 1. With slots 2 apart at most one can match: x =
    // 4.1 gives slot2, while x = 3, exactly 1 from two slots, gives none. Returning null refuses
    // the drop.
    Engine::Transform* GetTransform(Vector2 pos) override {
        ++asked;
        int best = -1;
        for (int i = 0; i < int(slots.size()); ++i)
            if (!filled[size_t(i)] && std::abs(slots[size_t(i)]->position().x - pos.x) < 1) best = i;
        if (best < 0) return nullptr;
        // The slot is taken when it is asked for, not when the object lands, so a second drop
        // cannot get a slot that a piece is still flying to.
        filled[size_t(best)] = true;
        return slots[size_t(best)];
    }
    void OnPointerDrop(ICollider2D_Drag* d) override { (*trace)(name() + ":drop " + NameOf(d)); }
};

class MultiDropTest : public TestSupport::ComponentsTest {
protected:
    MultiDropTest() {
        auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
        surface = box->gameObject()->AddComponent<Collider2D_DragAndMultiDrop>();
        surface->_raycastMask = Bit(TestSupport::kLayerDraggable) | Bit(TestSupport::kLayerDropTarget);
        surface->DropBeforeComplete.Subscribe(
            [this](ICollider2D_Drag* d, ICollider2D_MultiDrop* m, Engine::Transform* s) {
                trace("DropBeforeComplete " + NameOf(d) + " " + NameOf(m) + " " + s->name());
            });
        surface->DropComplete.Subscribe(
            [this](ICollider2D_Drag* d, ICollider2D_MultiDrop* m, Engine::Transform* s) {
                trace("DropComplete " + NameOf(d) + " " + NameOf(m) + " " + s->name());
            });
        surface->DragBeforeCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragBeforeCancel(wrong)" : "DragBeforeCancel"); });
        surface->DragCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragCancel(wrong)" : "DragCancel"); });
        tray = Engine::GameObject::Create("Tray")->transform();
        tray->set_position({-6, -4, 0});

        auto* shelfBox = AddBox("shelf", {2, 3, 0}, {7, 2}, TestSupport::kLayerDropTarget);
        shelf = shelfBox->gameObject()->AddComponent<Shelf>();
        shelf->trace = &trace;
        for (int i = 0; i < 3; ++i) {
            auto* slot = Engine::GameObject::Create("slot" + std::to_string(i), shelfBox->transform());
            // A world position, although the slot is a child of the shelf: the three end up at x
            // 0, 2 and 4.
            slot->transform()->set_position({0.0f + 2 * i, 3, 0});
            shelf->slots.push_back(slot->transform());
            shelf->filled.push_back(false);
        }
    }
    TracedPiece* AddPiece(const std::string& name, float x) {
        auto* box = AddBox(name, {}, {1, 1}, TestSupport::kLayerDraggable, tray);
        box->transform()->set_localPosition({x, 0, 0});
        auto* p = box->gameObject()->AddComponent<TracedPiece>();
        p->trace = &trace;
        return p;
    }

    Collider2D_DragAndMultiDrop* surface = nullptr;
    Engine::Transform* tray = nullptr;
    Shelf* shelf = nullptr;
};

}  // namespace

TEST_F(MultiDropTest, ObjectsDroppedInTurnEachFlyToTheirSlotAndStayWhileTheTargetKeepsTakingDrops) {
    TracedPiece* pieces[] = {AddPiece("a", 0), AddPiece("b", 2), AddPiece("c", 4)};
    // Each point is within 1 of a single slot: 4.1 is near x 4, 0.2 near 0 and 2.1 near 2.
    const float dropX[] = {4.1f, 0.2f, 2.1f};
    const char* slotOf[] = {"slot2", "slot0", "slot1"};
    for (int i = 0; i < 3; ++i) {
        trace.Clear();
        Vector2 at = TestSupport::XY(pieces[i]);
        Carry(at, {dropX[i], 3.2f});
        std::string n = pieces[i]->name();
        EXPECT_EQ(trace.Joined(),
                  n + ":begin," + n + ":beforeComplete,DropBeforeComplete " + n + " shelf " + slotOf[i]);
        // The shelf's collider has to stay on, or the next piece would find no target.
        EXPECT_TRUE(ColliderOn(shelf));
        Frames(4, 1.0f / 60);
        EXPECT_EQ(trace.calls.size(), 3u);  // 0.07 s of the 0.1 s flight
        // Seven frames in all are about 0.12 s, past the end of the flight.
        Frames(3, 1.0f / 60);
        EXPECT_EQ(trace.Joined(), n + ":begin," + n + ":beforeComplete,DropBeforeComplete " + n + " shelf " +
                                      slotOf[i] + ",shelf:drop " + n + "," + n + ":complete,DropComplete " +
                                      n + " shelf " + slotOf[i]);
        EXPECT_EQ(pieces[i]->transform()->parent()->name(), slotOf[i]);
        EXPECT_FALSE(ColliderOn(pieces[i]));
    }
    EXPECT_AT(pieces[0], 4, 3);
    EXPECT_AT(pieces[1], 0, 3);
    EXPECT_AT(pieces[2], 2, 3);
}

TEST_F(MultiDropTest, NoSlotAtTheDropPointRefusesLikeAVetoAndTheSlotIsAskedEvenAfterAVeto) {
    auto* piece = AddPiece("a", 0);
    auto veto =
        surface->DropIsPossible.Subscribe([](ICollider2D_Drag*, ICollider2D_MultiDrop*) { return false; });
    // x = 2 is exactly where slot1 lies and the shelf is still empty, so the refusal comes from
    // the veto alone. The count of 1 below shows that the shelf was asked for a slot all the same.
    Carry({-6, -4}, {2, 3});
    EXPECT_EQ(shelf->asked, 1);
    Frames(20, 1.0f / 60);
    EXPECT_EQ(trace.Joined(),
              "a:begin,a:beforeCancel(wrong),DragBeforeCancel(wrong),a:cancel(wrong),DragCancel(wrong)");
    EXPECT_AT(piece, -6, -4);  // back to the tray

    // No veto, but the shelf is full: it names no slot and refuses all the same.
    surface->DropIsPossible.Unsubscribe(veto);
    trace.Clear();
    auto* other = AddPiece("b", 3);
    shelf->filled = {true, true, true};
    Carry({-3, -4}, {3, 3});
    Frames(20, 1.0f / 60);
    EXPECT_NE(trace.Joined().find("DragCancel(wrong)"), std::string::npos);
    EXPECT_TRUE(ColliderOn(other));
}

// The shelf still picks slot0, as 0.3 is within 1 of it, and the events name that slot. The piece
// nevertheless becomes a child of the shelf and stays at its release point, since it makes no
// flight to the slot.
TEST_F(MultiDropTest, InPlaceWithReParentTheObjectEndsUnderTheTargetItselfAtOnce) {
    surface->_noMoveOnComplete = true;
    auto* piece = AddPiece("a", 0);
    Carry({-6, -4}, {0.3f, 3.4f});
    EXPECT_EQ(trace.Joined(),
              "a:begin,a:beforeComplete,DropBeforeComplete a shelf slot0,shelf:drop a,a:complete,"
              "DropComplete a shelf slot0");
    EXPECT_EQ(piece->transform()->parent(), shelf->transform());
    EXPECT_AT(piece, 0.3f, 3.4f);
}

TEST_F(MultiDropTest, ASlotDestroyedWhileTheObjectFliesSendsItBack) {
    auto* piece = AddPiece("a", 0);
    Carry({-6, -4}, {0.2f, 3});
    // Only the slot goes; the shelf lives on. As beforeComplete has already been reported, the
    // drop ends with cancel and DragCancel alone, without the wrong mark, because nothing refused
    // the piece.
    Engine::Destroy(shelf->slots[0]->gameObject());
    Frames(30, 1.0f / 60);
    EXPECT_EQ(trace.Joined(),
              "a:begin,a:beforeComplete,DropBeforeComplete a shelf slot0,a:cancel,DragCancel");
    EXPECT_AT(piece, -6, -4);
    EXPECT_TRUE(ColliderOn(piece));
    EXPECT_TRUE(log.Contains("slot was destroyed"));
}
