/*
 * Checks dragging through the real input path: the tests push pointer events, let frames run, and
 * look at positions, parents, colliders and the recorded events. The fixture lays one 3 x 3 drop
 * zone around (4, 0), so x from 2.5 to 5.5 counts as over it; each test adds its own draggable and
 * presses it at its centre. Each Down, Move and Up runs a frame of its own, so an animation begun
 * by Up is already one frame old when the next Frames call starts.
 */
#include <string>

#include <gtest/gtest.h>

#include "components/drag/DragController.h"
#include "components/drag/DropController.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::Bit;
using TestSupport::ColliderOn;

namespace {

std::string Name(Engine::Component* c) { return c ? c->name() : "none"; }

class DragControllerTest : public TestSupport::ComponentsTest {
protected:
    DragControllerTest() {
        // Zones lie on a layer the event system does not press; they are found on every layer.
        zone = AddZone("zone", {4, 0, 0});
    }
    DropController* AddZone(const std::string& name, Vector3 at) {
        auto* box = AddBox(name, at, {3, 3}, TestSupport::kLayerDropTarget);
        return box->gameObject()->AddComponent<DropController>();
    }
    DragController* AddDraggable(const std::string& name, Vector3 at, bool clone = false,
                                 bool endDestroy = true) {
        // The button layer is in the event system's mask, so a press can reach the draggable.
        auto* box = AddBox(name, at, {1, 1}, TestSupport::kLayerButton);
        return AddConfigured<DragController>(box->gameObject(), [&](DragController& d) {
            d._endDestroy = endDestroy;
            if (clone)
                d._cloneTemplate = {
                    "copy", [this](Engine::Transform* parent) {
                        auto* g = AddBox("copy", {}, {1, 1}, TestSupport::kLayerButton, parent);
                        // Left at its defaults, the copy has no template, so dragging it moves the
                        // copy itself, and `_endDestroy` is on, so it vanishes when released over
                        // nothing.
                        g->gameObject()->AddComponent<DragController>();
                        return g->gameObject();
                    }};
        });
    }
    // A release is traced as either a drop or an end, not both. The zone under the finger is kept
    // apart in `lastOver`, since it can be reported on many moves and would swamp the trace.
    void Watch(DragController* d) {
        d->OnBeginDrag.Subscribe([this](DragController* x) { trace("begin " + Name(x)); });
        d->OnDrop.Subscribe(
            [this](DragController* x, DropController* z) { trace("drop " + Name(x) + " " + Name(z)); });
        d->OnEndDrag.Subscribe([this](DragController* x) { trace("end " + Name(x)); });
        d->OnContinueDrag.Subscribe([this](DragController*, DropController* z) { lastOver = Name(z); });
    }
    Engine::GameObject* Copy() {
        for (Engine::Transform* t : zone->transform()->children())
            if (t->gameObject()->name() == "copy") return t->gameObject();
        return nullptr;
    }

    DropController* zone = nullptr;
    std::string lastOver;
};

}  // namespace

TEST_F(DragControllerTest, ASourceSendsACopyGlidingOntoTheZoneAndPopsBackInItself) {
    auto* source = AddDraggable("source", {-4, 0, 0}, true);
    Watch(source);
    Down({-4, 0});
    Move({0, 0});
    Move({4.6f, 0.8f});
    EXPECT_EQ(lastOver, "zone");
    EXPECT_AT(source, 4.6f, 0.8f);
    Up({4.6f, 0.8f});
    EXPECT_EQ(trace.Joined(), "begin source,drop source zone");

    // The copy starts where the source was released and glides 1 unit at 5 units a second.
    Engine::GameObject* copy = Copy();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->GetComponent<DragController>()->_cloneTemplate);
    EXPECT_TRUE(copy->GetComponent<DragController>()->EndDestroy());
    EXPECT_NEAR(copy->transform()->position().x, 4.6f, 0.15f);  // one frame into its glide
    EXPECT_NEAR(copy->transform()->position().y, 0.8f, 0.15f);
    EXPECT_AT(source, -4, 0);
    EXPECT_LT(source->transform()->localScale().x, 0.2f);  // growing from nothing
    EXPECT_FALSE(ColliderOn(source));

    Frames(10, 1.0f / 60);  // 0.18 s
    EXPECT_GT(copy->transform()->position().x, 4.002f);
    Frames(3, 1.0f / 60);  // 0.23 s: the glide of 0.2 s is over, the pop of 0.25 s is not
    EXPECT_AT(copy->transform(), 4, 0);
    EXPECT_FALSE(ColliderOn(source));
    // Sixteen frames with the release one, 0.27 s: the 0.25 s pop is over and the source can be
    // pressed again.
    Frames(2, 1.0f / 60);
    EXPECT_NEAR(source->transform()->localScale().x, 1, 1e-4f);
    EXPECT_EQ(source->transform()->localScale().z, 0);
    EXPECT_TRUE(ColliderOn(source));
}

TEST_F(DragControllerTest, ReleasedOverNothingASourceGlidesBackAndACopyShrinksAwayAndIsDestroyed) {
    auto* source = AddDraggable("source", {-4, 0, 0}, true);
    Down({-4, 0});
    Move({4, 0});
    Up({4, 0});
    Frames(30, 1.0f / 60);
    // A Ref and not a raw pointer: the last check needs it to turn false once the object is
    // destroyed.
    Engine::Ref<Engine::GameObject> copy = Copy();
    ASSERT_TRUE(copy);

    Down({-4, 0});
    Move({-2, 4});
    Up({-2, 4});
    // The way home is timed, not run at the glide's speed: sqrt(20) = 4.47 units at 5 a second
    // would take 0.89 s, yet the collider is still off after 28 frames (0.47 s) and the source is
    // home by 32 (0.53 s).
    Frames(27, 1.0f / 60);
    EXPECT_FALSE(ColliderOn(source));
    Frames(4, 1.0f / 60);
    EXPECT_AT(source, -4, 0);
    EXPECT_TRUE(ColliderOn(source));

    Down({4, 0});
    Move({0, -4});
    Up({0, -4});
    EXPECT_EQ(copy->transform()->parent(), zone->transform());  // back under its zone on release
    Frames(12, 1.0f / 60);
    EXPECT_TRUE(copy);
    Frames(4, 1.0f / 60);  // 0.25 s of shrinking, then gone at the frame's end
    EXPECT_FALSE(copy);
}

TEST_F(DragControllerTest, APlainDraggableSnapsUnderTheZoneOrGoesBackAndAZoneCanLeaveItWhereReleased) {
    auto* toy = AddDraggable("toy", {-4, 0, 0}, false, false);
    Watch(toy);
    auto* parent = Engine::GameObject::Create("Shelf")->transform();
    toy->transform()->SetParent(parent, true);
    Down({-4, 0});
    Move({-3, 0});
    EXPECT_EQ(toy->transform()->parent(), nullptr);  // carried on its own
    Move({3, 1});
    Up({3, 1});
    EXPECT_EQ(toy->transform()->parent(), zone->transform());
    Frames(17, 1.0f / 60);  // sqrt(2) units at 5 a second: 0.28 s
    EXPECT_AT(toy, 4, 0);
    EXPECT_TRUE(ColliderOn(toy));

    // Covers x -5.5 to -2.5 and y 2.5 to 5.5, so the release at (-3.5, 3.5) is inside but off
    // centre, which is what tells staying put from snapping.
    auto* loose = AddZone("loose", {-4, 4, 0});
    loose->_snapToCenter = false;
    Down({4, 0});
    Move({-3.5f, 3.5f});
    Up({-3.5f, 3.5f});
    Frames(1);
    EXPECT_AT(toy, -3.5f, 3.5f);
    EXPECT_EQ(toy->transform()->parent(), loose->transform());

    trace.Clear();
    Down({-3.5f, 3.5f});
    Move({0, -4});
    Up({0, -4});
    EXPECT_EQ(trace.Joined(), "begin toy,end toy");
    // About 8.3 units back within 32 frames: the return again fits in about half a second.
    Frames(31, 1.0f / 60);
    EXPECT_AT(toy, -3.5f, 3.5f);  // back where this drag started
    EXPECT_EQ(toy->transform()->parent(), loose->transform());
}

TEST_F(DragControllerTest, AZoneThatRefusesIsReportedAsNoneAndAReleaseThereEndsTheDrag) {
    auto* toy = AddDraggable("toy", {-4, 0, 0});
    Watch(toy);
    // One false answer is enough to make the zone count as no zone, both while hovering and on
    // release.
    zone->OnCheckDrop.Subscribe([](DropController*, DragController*) { return false; });
    Down({-4, 0});
    Move({4, 0});
    EXPECT_EQ(lastOver, "none");
    Up({4, 0});
    EXPECT_EQ(trace.Joined(), "begin toy,end toy");
    Engine::Ref<Engine::GameObject> gone = toy->gameObject();
    Frames(20, 1.0f / 60);  // `_endDestroy` by default: it shrinks away
    EXPECT_FALSE(gone);
}

TEST_F(DragControllerTest, TheMouseIsRecordedButNotFollowedWhenItDoesNotActAsATouch) {
    Engine::Input::Of(app).set_mouseAsTouch(false);
    auto* toy = AddDraggable("toy", {-4, 0, 0}, false, false);
    Engine::InputEvent e;
    e.device = Engine::PointerDevice::Mouse;
    e.type = Engine::InputEventType::PointerDown;
    e.position = Screen({-4, 0});
    Engine::InputQueue::Main().Push(e);
    Frames(1);
    EXPECT_TRUE(toy->IsPressed());
    EXPECT_EQ(toy->PointerId(), -1);
    // From (-4, 0) to (2, 2) is about 632 pixels, far past the 10 pixel drag threshold, so the toy
    // stays because the mouse is not followed and not because the move was too short.
    e.type = Engine::InputEventType::PointerMove;
    e.position = Screen({2, 2});
    Engine::InputQueue::Main().Push(e);
    Frames(3);
    EXPECT_AT(toy, -4, 0);
}
