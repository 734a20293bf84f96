/*
 * Carries pieces from a palette onto targets with a surface that sends a dropped piece back to the
 * palette, or leaves it where it was released when a ShouldCancel subscriber asks for that.
 * Pieces, targets and the surface's events all write to one trace, so a joined string shows the
 * order between object callbacks and surface events. Tests check what has happened right after the
 * release, then step frames to see which calls wait for an animation. Pieces are placed relative
 * to the palette, targets in world space.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Button.h"
#include "components/input/Collider2D_DragAndCloneDrop.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::Bit;
using TestSupport::ColliderOn;
using TestSupport::NameOf;
using TestSupport::TracedPiece;
using TestSupport::TracedSlot;

namespace {

class CloneDropTest : public TestSupport::ComponentsTest {
protected:
    CloneDropTest() {
        auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
        surface = box->gameObject()->AddComponent<Collider2D_DragAndCloneDrop>();
        surface->_raycastMask = Bit(TestSupport::kLayerDraggable) | Bit(TestSupport::kLayerDropTarget);
        surface->StartDrag.Subscribe([this](ICollider2D_Drag* d) { trace("StartDrag " + NameOf(d)); });
        surface->DropBeforeComplete.Subscribe(
            [this](ICollider2D_Drag*, ICollider2D_Drop* s) { trace("DropBeforeComplete " + NameOf(s)); });
        surface->DropComplete.Subscribe(
            [this](ICollider2D_Drag*, ICollider2D_Drop* s) { trace("DropComplete " + NameOf(s)); });
        surface->DragBeforeCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragBeforeCancel(wrong)" : "DragBeforeCancel"); });
        surface->DragCancel.Subscribe(
            [this](ICollider2D_Drag*, bool w) { trace(w ? "DragCancel(wrong)" : "DragCancel"); });
        palette = Engine::GameObject::Create("Palette")->transform();
        palette->set_position({-6, -3, 0});
    }
    TracedPiece* AddPiece(const std::string& name, Vector3 local) {
        auto* box = AddBox(name, {}, {1.5f, 1.5f}, TestSupport::kLayerDraggable, palette);
        box->transform()->set_localPosition(local);
        auto* p = box->gameObject()->AddComponent<TracedPiece>();
        p->trace = &trace;
        return p;
    }
    TracedSlot* AddTarget(const std::string& name, Vector3 pos, Vector2 size = {6, 4}) {
        auto* box = AddBox(name, pos, size, TestSupport::kLayerDropTarget);
        auto* s = box->gameObject()->AddComponent<TracedSlot>();
        s->trace = &trace;
        return s;
    }
    // A ShouldCancel that keeps objects (or not) and records what it was asked.
    void Keep(bool keep) {
        surface->ShouldCancel.Subscribe(
            [this, keep](ICollider2D_Drag*, ICollider2D_Drop* drop, bool& cancel) {
                // Written before cancel is changed, so the trace shows the value this subscriber
                // received. With keep false the value is passed on to the next subscriber as it
                // came.
                trace("ShouldCancel(" + NameOf(drop) + (cancel ? ",true)" : ",false)"));
                if (keep) cancel = false;
            });
    }

    Collider2D_DragAndCloneDrop* surface = nullptr;
    Engine::Transform* palette = nullptr;
};

}  // namespace

// The piece starts at x -6 + 1 = -5, and the release point (4.2, 2.1) lies in the picture, which
// spans x 1 to 7 and y 0 to 4. The target hears of the drop only when the pop ends.
TEST_F(CloneDropTest, WithoutShouldCancelADropJumpsBackPopsInFromNothingAndThenReachesTheTarget) {
    auto* piece = AddPiece("item", {1, 0, 0});
    piece->transform()->set_localScale({0.6f, 0.6f, 1});
    auto* picture = AddTarget("picture", {4, 2, 0});
    Carry({-5, -3}, {4.2f, 2.1f});
    EXPECT_EQ(trace.Joined(), "item:begin,StartDrag item,item:beforeComplete,DropBeforeComplete picture");
    // Back at its place in the palette at once, at zero scale, its collider still off.
    EXPECT_EQ(piece->transform()->parent(), palette);
    EXPECT_AT(piece, -5, -3);
    EXPECT_LT(piece->transform()->localScale().x, 0.05f);  // from zero, one frame into the pop
    EXPECT_FALSE(ColliderOn(piece));
    EXPECT_TRUE(ColliderOn(picture));  // targets are never closed

    Frames(27, 1.0f / 60);  // 0.45 s of the 0.5 s pop
    // These are the four calls made up to the release; picture:drop and the two completion calls
    // wait for the end of the pop.
    EXPECT_EQ(trace.calls.size(), 4u);
    EXPECT_FALSE(ColliderOn(piece));
    // 31 frames in all are about 0.52 s, just past the pop, so the remaining calls have run.
    Frames(4, 1.0f / 60);
    EXPECT_EQ(
        trace.Joined(),
        "item:begin,StartDrag item,item:beforeComplete,DropBeforeComplete picture,picture:drop,item:complete,"
        "DropComplete picture");
    EXPECT_EQ(piece->transform()->localScale(), (Vector3{1, 1, 1}));  // not its old 0.6
    EXPECT_TRUE(ColliderOn(piece));
}

// Subscribers run in the order they were added. The first receives true and sets false, the second
// receives false and leaves it, so the final answer keeps the piece in place. No further frames
// are stepped after the carry: without a pop there is nothing to wait for.
TEST_F(CloneDropTest, AKeptDropStaysWhereReleasedAndEveryShouldCancelSeesTheValueThePreviousLeft) {
    auto* piece = AddPiece("sticker", {});
    AddTarget("picture", {4, 2, 0});
    Keep(true);
    Keep(false);  // sees false, leaves it
    Carry({-6, -3}, {4.5f, 1.5f});
    EXPECT_EQ(trace.Joined(),
              "sticker:begin,StartDrag sticker,sticker:beforeComplete,DropBeforeComplete picture,"
              "ShouldCancel(picture,true),ShouldCancel(picture,false),picture:drop,sticker:complete,"
              "DropComplete picture");
    EXPECT_AT(piece, 4.5f, 1.5f);
    EXPECT_EQ(piece->transform()->parent(), palette);  // never re-parented
    EXPECT_TRUE(ColliderOn(piece));
    EXPECT_FALSE(surface->Busy());
}

TEST_F(CloneDropTest, ACancelFliesBackOrStaysAndShouldCancelGetsNoTarget) {
    struct Case {
        bool keep;
        const char* order;
    };
    const Case cases[] = {
        {false,
         "item:begin,StartDrag "
         "item,item:beforeCancel,DragBeforeCancel,ShouldCancel(none,true),item:cancel,DragCancel"},
        {true,
         "item:begin,StartDrag "
         "item,item:beforeCancel,DragBeforeCancel,ShouldCancel(none,true),item:cancel,DragCancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        trace.Clear();
        // Without this, the first round's subscriber would still be there and add a second
        // ShouldCancel entry to the next round's trace.
        surface->ShouldCancel.Clear();
        Keep(c.keep);
        auto* piece = AddPiece("item", {0, 2, 0});
        Carry({-6, -1}, {3, 6});
        EXPECT_TRUE(ColliderOn(piece));  // at once, both ways
        if (c.keep) {
            EXPECT_EQ(trace.Joined(), c.order);
            EXPECT_AT(piece, 3, 6);
        } else {
            EXPECT_EQ(trace.calls.size(), 5u);
            Frames(16, 1.0f / 60);
            EXPECT_EQ(trace.calls.size(), 5u);  // with the release's frame, 0.28 s of the 0.3 s return
            Frames(2, 1.0f / 60);
            EXPECT_EQ(trace.Joined(), c.order);
            EXPECT_EQ(piece->transform()->localPosition(), (Vector3{0, 2, 0}));
        }
        Engine::Destroy(piece->gameObject());
        // Destroy is deferred, so a frame must pass before the old piece is gone; the next round
        // puts its own piece at the same starting place.
        Frames(1);
    }
}

// The object's position is the finger's plus _offset. The target spans x 5 to 7. In the first
// carry 2 + 4 = 6 puts the object on it; in the second 6 + 4 = 10 puts the object past its edge,
// although the finger is at its centre.
TEST_F(CloneDropTest, TheDropIsTestedWhereTheObjectIsNotWhereTheFingerIs) {
    surface->_offset = {4, 0};  // the object rides 4 units right of the finger
    auto* piece = AddPiece("item", {});
    AddTarget("picture", {6, 0, 0}, {2, 2});
    Keep(true);
    Carry({-6, -3}, {2, 0});  // finger outside the target, the object over it
    EXPECT_NE(trace.Joined().find("picture:drop"), std::string::npos);
    EXPECT_AT(piece, 6, 0);

    trace.Clear();
    Carry({6, 0}, {6, 0});  // finger over the target, the object 4 units right of it
    EXPECT_EQ(trace.Joined().find("drop"), std::string::npos);
    EXPECT_NE(trace.Joined().find("DragCancel"), std::string::npos);
}

TEST_F(CloneDropTest, BusyWhileAFingerIsDownEvenOverNothingAndThenClicksAndOtherFingersAreDropped) {
    Engine::Input::Of(app).set_multiTouchEnabled(true);
    // On a layer the surface looks at but the event system does not: only forwarded clicks reach it.
    auto* candyBox = AddBox("candy", {5, -5, 0}, {1, 1}, TestSupport::kLayerDropTarget);
    auto* candy = candyBox->gameObject()->AddComponent<Collider2D_Button>();
    int clicks = 0;
    candy->PointerClickNoArg.Subscribe([&] { ++clicks; });
    auto* piece = AddPiece("item", {});

    EXPECT_FALSE(surface->Busy());
    Down({0, 5});
    Move({0.5f, 5});
    EXPECT_TRUE(surface->Busy());
    Down({-6, -3}, 1);
    Move({-5, -3}, 1);  // a second finger on the item: ignored
    Move({-4, -3}, 1);
    // An accepted drag would have left begin and StartDrag in the trace and switched the piece's
    // collider off.
    EXPECT_EQ(trace.calls.size(), 0u);
    EXPECT_TRUE(ColliderOn(piece));
    Up({-4, -3}, 1);
    Tap({5, -5}, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(surface->Busy());
    Up({0.5f, 5});
    EXPECT_FALSE(surface->Busy());
    Tap({5, -5});
    EXPECT_EQ(clicks, 1);
}

// The release has already reported beforeComplete, so losing the target during the pop leads
// straight to cancel and DragCancel, with no beforeCancel pair and no wrong mark. Forty frames are
// about 0.67 s, longer than the 0.5 s pop.
TEST_F(CloneDropTest, ATargetDestroyedDuringThePopEndsTheDropAsACancel) {
    auto* piece = AddPiece("item", {});
    auto* picture = AddTarget("picture", {4, 2, 0});
    Carry({-6, -3}, {4, 2});
    Engine::Destroy(picture->gameObject());
    Frames(40, 1.0f / 60);
    EXPECT_EQ(
        trace.Joined(),
        "item:begin,StartDrag item,item:beforeComplete,DropBeforeComplete picture,item:cancel,DragCancel");
    EXPECT_TRUE(ColliderOn(piece));
    EXPECT_TRUE(log.Contains("destroyed before the drop ended"));
}

TEST_F(CloneDropTest, AnObjectDestroyedMidDragOrInsideDragCancelEndsTheDragCleanly) {
    auto* piece = AddPiece("item", {});
    Carry({-6, -3}, {0, 0}, false);
    Engine::Destroy(piece->gameObject());
    // Lets the deferred destroy take effect, so the move and the release below find the piece
    // already gone.
    Frames(1);
    Move({1, 1});
    Up({1, 1});
    EXPECT_FALSE(surface->Busy());
    EXPECT_EQ(trace.Joined(), "item:begin,StartDrag item");

    // The owner throws a returned sticker away as soon as it is back.
    auto* sticker = AddPiece("sticker", {});
    // The destroy is requested inside the surface's own DragCancel event. The dynamic_cast goes
    // from the drag interface to the component, which gives access to the game object.
    surface->DragCancel.Subscribe([](ICollider2D_Drag* d, bool) {
        Engine::Destroy(dynamic_cast<Engine::Component*>(d)->gameObject());
    });
    Engine::Ref<Engine::GameObject> gone = sticker->gameObject();
    Carry({-6, -3}, {3, 6});
    Frames(30, 1.0f / 60);
    EXPECT_FALSE(gone);
}

TEST_F(CloneDropTest, ATargetTheVetoRefusesIsSkippedAndWhenAllRefuseTheCancelIsWrong) {
    AddPiece("item", {});
    AddTarget("low", {4, 2, 0});
    AddTarget("high", {4.5f, 2, 0});  // later-created: first in the query
    std::string refuse = "high";
    surface->DropIsPossible.Subscribe(
        [&](ICollider2D_Drag*, ICollider2D_Drop* d) { return NameOf(d) != refuse; });
    Keep(true);
    Carry({-6, -3}, {4.2f, 2});
    EXPECT_EQ(trace.Joined(),
              "item:begin,StartDrag item,item:beforeComplete,DropBeforeComplete "
              "low,ShouldCancel(low,true),low:drop,"
              "item:complete,DropComplete low");

    trace.Clear();
    refuse = "";
    // Added after the first subscriber, so its false overrides whatever that one returns.
    surface->DropIsPossible.Subscribe(
        [](ICollider2D_Drag*, ICollider2D_Drop*) { return false; });  // the last answer counts
    // The first carry left the piece at (4.2, 2), so it is picked up from there. Both targets lie
    // under the release point, but as each is refused, ShouldCancel receives no target, and the
    // wrong mark tells this apart from a release over nothing.
    Carry({4.2f, 2}, {4.3f, 2.5f});
    EXPECT_EQ(
        trace.Joined(),
        "item:begin,StartDrag item,item:beforeCancel(wrong),DragBeforeCancel(wrong),ShouldCancel(none,true),"
        "item:cancel(wrong),DragCancel(wrong)");
}
