/*
 * Drags pieces onto slots and checks that each one either ends as the slot's child or goes back to
 * where it belongs. A release runs the before-callbacks at once; the slot's drop call and the
 * completion follow when the piece lands, or inside the release when the move is switched off.
 * Piece and Slot write to the same trace as the fixture's event subscriptions, so the expected
 * strings fix the order between objects and surface. Tests step enough frames for a landing or a
 * return before they check the end state.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_DragAndDrop.h"
#include "tests/components/ComponentsFixture.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::Bit;

namespace {

struct Piece : Engine::Component, ICollider2D_Drag {
    TestSupport::Trace* trace = nullptr;
    void Say(const std::string& what) { (*trace)(name() + ":" + what); }
    void OnPointerBeginDrag() override { Say("begin"); }
    void OnPointerDragBeforeCancel(bool wrong) override {
        Say(wrong ? "beforeCancel(wrong)" : "beforeCancel");
    }
    void OnPointerDragCancel(bool wrong) override { Say(wrong ? "cancel(wrong)" : "cancel"); }
    void OnPointerDragBeforeComplete(ICollider2D_Drop*) override { Say("beforeComplete"); }
    void OnPointerDragComplete(ICollider2D_Drop*) override { Say("complete"); }
};

struct Slot : Engine::Component, ICollider2D_Drop {
    TestSupport::Trace* trace = nullptr;
    void OnPointerDrop(ICollider2D_Drag*) override { (*trace)(name() + ":drop"); }
};

// Callers cast the interface pointer to Piece or Slot first, because the void* is read back as a
// Component*. A null pointer, such as the result of a failed cast, gives "none".
std::string NameOf(void* p) { return p ? static_cast<Engine::Component*>(p)->name() : "none"; }

class DragAndDropTest : public TestSupport::ComponentsTest {
protected:
    DragAndDropTest() {
        auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
        surface = box->gameObject()->AddComponent<Collider2D_DragAndDrop>();
        surface->_raycastMask = Bit(TestSupport::kLayerDraggable) | Bit(TestSupport::kLayerDropTarget);
        surface->StartDrag.Subscribe(
            [this](ICollider2D_Drag* d) { trace("StartDrag " + NameOf(dynamic_cast<Piece*>(d))); });
        // Counted and not traced, as it is raised repeatedly during one drag and would bury the
        // calls whose order matters.
        surface->Drag.Subscribe([this](ICollider2D_Drag*) { ++drags; });
        surface->DragBeforeComplete.Subscribe([this](ICollider2D_Drag*, ICollider2D_Drop* s) {
            trace("DragBeforeComplete " + NameOf(dynamic_cast<Slot*>(s)));
        });
        surface->DragComplete.Subscribe([this](ICollider2D_Drag*, ICollider2D_Drop* s) {
            trace("DragComplete " + NameOf(dynamic_cast<Slot*>(s)));
        });
        surface->DragBeforeCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragBeforeCancel(wrong)" : "DragBeforeCancel"); });
        surface->DragCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragCancel(wrong)" : "DragCancel"); });
        tray = Engine::GameObject::Create("Tray")->transform();
        tray->set_position({-6, -3, 0});
    }
    Piece* AddPiece(const std::string& name, Vector3 local, Engine::Transform* parent) {
        auto* box = AddBox(name, {}, {1.5f, 1.5f}, TestSupport::kLayerDraggable, parent);
        box->transform()->set_localPosition(local);
        auto* p = box->gameObject()->AddComponent<Piece>();
        p->trace = &trace;
        return p;
    }
    Slot* AddSlot(const std::string& name, Vector3 pos, Vector2 size = {2, 2}) {
        auto* box = AddBox(name, pos, size, TestSupport::kLayerDropTarget);
        auto* s = box->gameObject()->AddComponent<Slot>();
        s->trace = &trace;
        return s;
    }
    static Vector2 XY(Engine::Component* c) {
        Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }
    static bool ColliderOn(Engine::Component* c) { return c->GetComponent<Engine::Collider2D>()->enabled(); }

    Collider2D_DragAndDrop* surface = nullptr;
    Engine::Transform* tray = nullptr;
    int drags = 0;
};

void ExpectAt(Engine::Component* c, Vector2 p) {
    Vector3 at = c->transform()->position();
    EXPECT_NEAR(at.x, p.x, 1e-3f) << c->name();
    EXPECT_NEAR(at.y, p.y, 1e-3f) << c->name();
}

}  // namespace

TEST_F(DragAndDropTest, ADropOnAnAcceptingSlotRunsTheProtocolInOrderAndLandsAfterTheMove) {
    auto* piece = AddPiece("piece", {}, tray);
    auto* slot = AddSlot("slot", {4, 2, 0});
    DragTo({-6.3f, -3}, {4.2f, 2.1f}, false);
    EXPECT_EQ(trace.Joined(), "piece:begin,StartDrag piece");
    EXPECT_FALSE(ColliderOn(piece));
    EXPECT_EQ(drags, 5);
    // The finger goes down 0.3 left of the centre, but the offset is taken only when the drag
    // begins, after 0.12 of travel. That leaves 0.18, and 4.2 + 0.18 = 4.38.
    ExpectAt(piece, {4.38f, 2.1f});  // keeps the offset taken when the drag began, 0.18 right of the finger

    trace.Clear();
    Up({4.2f, 2.1f});
    EXPECT_EQ(trace.Joined(), "piece:beforeComplete,DragBeforeComplete slot");
    EXPECT_FALSE(ColliderOn(slot));  // the slot is closed at once
    EXPECT_TRUE(surface->IsFree());
    Frames(8, 1.0f / 60);
    EXPECT_EQ(trace.Joined(),
              "piece:beforeComplete,DragBeforeComplete slot,slot:drop,piece:complete,DragComplete slot");
    // The landing is at the slot's centre, although the piece was released at (4.38, 2.1).
    ExpectAt(piece, {4, 2});
    EXPECT_EQ(piece->transform()->parent(), slot->transform());
    EXPECT_FALSE(ColliderOn(piece));  // a placed piece is not picked up again

    // The closed slot takes no second piece: it goes back as a drop over nothing.
    trace.Clear();
    auto* other = AddPiece("other", {0, 2, 0}, tray);
    // The release point is on the slot, but the slot's collider is off, so the query does not find
    // it. With no candidate there is no refusal, and the cancel carries no wrong mark.
    DragTo({-6, -1}, {4, 2});
    Frames(25, 1.0f / 60);
    EXPECT_EQ(trace.Joined(),
              "other:begin,StartDrag other,other:beforeCancel,DragBeforeCancel,other:cancel,DragCancel");
    ExpectAt(other, {-6, -3});  // back to the tray's position, not where it was picked up
    EXPECT_TRUE(ColliderOn(other));
}

// The slot first spans x -1 to 1 and second spans -0.5 to 1.5, so both hold the release point at
// 0.2. The subscriber that always answers false is overruled by the one added after it.
TEST_F(DragAndDropTest, TheVetoIsAskedPerCandidateAndTheLastSubscriberDecides) {
    auto* piece = AddPiece("piece", {}, tray);
    auto* first = AddSlot("first", {0, 0, 0});
    auto* second = AddSlot("second", {0.5f, 0, 0});  // later-created: first in the query
    std::string refuse = "second";
    std::vector<std::string> asked;
    surface->DropIsPossible.Subscribe([](ICollider2D_Drag*, ICollider2D_Drop*) { return false; });
    surface->DropIsPossible.Subscribe([&](ICollider2D_Drag*, ICollider2D_Drop* d) {
        asked.push_back(NameOf(dynamic_cast<Slot*>(d)));
        return refuse.empty() ? false : NameOf(dynamic_cast<Slot*>(d)) != refuse;
    });
    DragTo({-6, -3}, {0.2f, 0});
    Frames(8, 1.0f / 60);
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(piece->transform()->parent(), first->transform());
    // A refusal on the way does not mark the drag as wrong when a later candidate accepts.
    EXPECT_EQ(trace.Joined().find("wrong"), std::string::npos);
    EXPECT_TRUE(ColliderOn(second));

    // Every candidate refused: back with `wrong`.
    trace.Clear();
    refuse.clear();
    auto* next = AddPiece("next", {0.8f, 0, 0}, tray);
    // The slot first was closed by the piece it took, so second is the only candidate at x = 0.6,
    // and its refusal alone makes the drop wrong.
    DragTo({-5.2f, -3}, {0.6f, 0});
    EXPECT_TRUE(ColliderOn(next));  // at once, before the return ends
    Frames(25, 1.0f / 60);
    EXPECT_EQ(trace.Joined(),
              "next:begin,StartDrag "
              "next,next:beforeCancel(wrong),DragBeforeCancel(wrong),next:cancel(wrong),DragCancel(wrong)");
    ExpectAt(next, {-6, -3});
}

// A grab at -6.7 leaves an offset of 0.58 after the 0.12 of travel, so a finger at 2.3 holds the
// centre at 2.88. The slot spans 2.5 to 3.5: the centre is inside and the finger is not, so the
// flag decides whether the piece is placed.
TEST_F(DragAndDropTest, TheDropPointIsTheFingerUnlessTheCentreTestIsOn) {
    struct Case {
        bool centreTest;
        bool placed;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.centreTest);
        surface->_dragCenterDropTest = c.centreTest;
        auto* piece = AddPiece("piece", {}, tray);
        auto* slot = AddSlot("slot", {3, 0, 0}, {1, 1});
        // Grabbed 0.7 left of its centre: the centre lands on the slot, the finger beside it.
        DragTo({-6.7f, -3}, {2.3f, 0});
        Frames(25, 1.0f / 60);
        EXPECT_EQ(piece->transform()->parent() == slot->transform(), c.placed);
        // In the placed case the piece is the slot's child, so it is destroyed before its parent.
        // Destroying both at once keeps them out of the next round's queries.
        Engine::DestroyImmediate(piece->gameObject());
        Engine::DestroyImmediate(slot->gameObject());
    }
}

TEST_F(DragAndDropTest, WithoutTheMoveEverythingCompletesInsideTheRelease) {
    surface->_noMoveOnComplete = true;
    auto* piece = AddPiece("piece", {}, tray);
    auto* slot = AddSlot("slot", {3, 0, 0});
    DragTo({-6, -3}, {3.5f, 0.4f});
    EXPECT_EQ(
        trace.Joined(),
        "piece:begin,StartDrag piece,piece:beforeComplete,DragBeforeComplete slot,slot:drop,piece:complete,"
        "DragComplete slot");
    // Grabbed at its centre, the piece trails the finger by the 0.12 travelled before the offset
    // was taken: 3.5 - 0.12 = 3.38. It is not drawn to the slot's centre.
    ExpectAt(piece, {3.38f, 0.4f});  // where it was released, the grab offset kept
    EXPECT_EQ(piece->transform()->parent(), slot->transform());

    // AutoDrag places without a pointer and without asking the veto.
    trace.Clear();
    surface->DropIsPossible.Subscribe([](ICollider2D_Drag*, ICollider2D_Drop*) { return false; });
    auto* other = AddPiece("other", {}, tray);
    auto* open = AddSlot("open", {-3, 3, 0});
    // No begin or StartDrag is reported, since no finger picked the piece up. From beforeComplete
    // on, the calls match those of a pointer drop, and the slot is closed too. They all run inside
    // this call because the move is still switched off.
    surface->AutoDrag(other, open);
    EXPECT_EQ(trace.Joined(),
              "other:beforeComplete,DragBeforeComplete open,open:drop,other:complete,DragComplete open");
    EXPECT_FALSE(ColliderOn(open));
}

TEST_F(DragAndDropTest, AMissingParentOrAVanishedTargetSendsThePieceBackUnharmed) {
    // A root-level piece has no parent to return to: it goes back to where it was picked up.
    auto* loose = AddPiece("loose", {5, -2, 0}, nullptr);
    DragTo({5, -2}, {9, 3});
    Frames(25, 1.0f / 60);
    ExpectAt(loose, {5, -2});
    EXPECT_TRUE(ColliderOn(loose));
    EXPECT_EQ(trace.calls.back(), "DragCancel");

    // The slot is destroyed while the piece flies to it.
    trace.Clear();
    auto* piece = AddPiece("piece", {}, tray);
    AddSlot("slot", {2, 2, 0});
    // Destroy is deferred, so the slot still exists while the release finishes and is gone by the
    // time the piece would land.
    surface->DragBeforeComplete.Subscribe([](ICollider2D_Drag*, ICollider2D_Drop* d) {
        Engine::Destroy(dynamic_cast<Slot*>(d)->gameObject());
    });
    DragTo({-6, -3}, {2, 2});
    Frames(30, 1.0f / 60);
    EXPECT_TRUE(log.Contains("the drop target was destroyed before the piece landed"));
    // As beforeComplete has been reported, the failure goes straight to cancel with no
    // beforeCancel pair, and slot:drop is not called.
    EXPECT_EQ(
        trace.Joined(),
        "piece:begin,StartDrag piece,piece:beforeComplete,DragBeforeComplete slot,piece:cancel,DragCancel");
    ExpectAt(piece, {-6, -3});
    EXPECT_EQ(piece->transform()->parent(), tray);
    EXPECT_TRUE(ColliderOn(piece));

    // The piece itself destroyed mid-drag: the release finds nothing to place.
    trace.Clear();
    // The piece returned above lies at the same spot. The later-created one comes first in the
    // query, so doomed is the one picked up.
    auto* doomed = AddPiece("doomed", {}, tray);
    DragTo({-6, -3}, {0, 0}, false);
    Engine::DestroyImmediate(doomed->gameObject());
    Up({0, 0});
    Frames(25, 1.0f / 60);
    EXPECT_EQ(trace.Joined(), "doomed:begin,StartDrag doomed");
    EXPECT_TRUE(surface->IsFree());
}
