#include <any>
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Button.h"
#include "components/input/Collider2D_DragAndDrop.h"
#include "tests/components/ComponentsFixture.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;

namespace {

class ButtonTest : public TestSupport::ComponentsTest {
protected:
    Collider2D_Button* AddButton(const std::string& name, Engine::Vector3 pos,
                                 int layer = TestSupport::kLayerButton) {
        auto* box = AddBox(name, pos, {2, 2}, layer);
        auto* b = box->gameObject()->AddComponent<Collider2D_Button>();
        b->Initialize();
        b->PointerClick.Subscribe([this, name](const std::any& arg) {
            trace(name + "(" + (arg.has_value() ? std::to_string(std::any_cast<int>(arg)) : "none") + ")");
        });
        b->PointerClickNoArg.Subscribe([this, name] { trace(name + " noarg"); });
        return b;
    }
    // A surface over the whole view that hit-tests draggables and buttons.
    Collider2D_DragAndDrop* AddSurface(uint32_t mask) {
        auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
        auto* s = box->gameObject()->AddComponent<Collider2D_DragAndDrop>();
        s->_raycastMask = mask;
        return s;
    }
};

}  // namespace

TEST_F(ButtonTest, ATapRaisesTheArgumentEventThenTheOneWithoutAndADragOffDoesNotClick) {
    auto* candy = AddButton("candy", {0, 0, 0});
    EXPECT_EQ(candy->Collider(), candy->GetComponent<Engine::Collider2D>());
    Tap({0.2f, 0.1f});
    EXPECT_EQ(trace.Joined(), "candy(none),candy noarg");

    trace.Clear();
    candy->CallbackArg = 7;
    Down({0, 0});
    Move({3, 0});
    Move({6, 0});
    Up({6, 0});
    EXPECT_EQ(trace.Joined(), "");
    Tap({0, 0});
    EXPECT_EQ(trace.Joined(), "candy(7),candy noarg");
}

TEST_F(ButtonTest, AButtonDestroyedByItsOwnClickStopsCleanly) {
    auto* gone = AddButton("gone", {0, 0, 0});
    gone->PointerClick.Subscribe([gone](const std::any&) { Engine::DestroyImmediate(gone->gameObject()); });
    auto* later = AddButton("later", {4, 0, 0});
    later->PointerClick.Subscribe([later](const std::any&) { Engine::Destroy(later->gameObject()); });
    Engine::Ref<Collider2D_Button> laterRef = later;

    Tap({0, 0});
    EXPECT_EQ(trace.Joined(), "gone(none)");
    // A deferred destroy keeps the button alive to the end of the frame: both events run.
    trace.Clear();
    Tap({4, 0});
    EXPECT_EQ(trace.Joined(), "later(none),later noarg");
    EXPECT_FALSE(laterRef);
    Tap({4, 0});
    EXPECT_EQ(trace.Joined(), "later(none),later noarg");
}

TEST_F(ButtonTest, ASurfaceForwardsAClickToTheTopmostButtonInItsMaskOnly) {
    using TestSupport::Bit;
    AddSurface(Bit(TestSupport::kLayerDraggable));
    // Buttons under the surface live on a layer the event system does not raycast.
    auto* below = AddButton("below", {0, 0, 0}, TestSupport::kLayerDraggable);
    auto* above = AddButton("above", {0.5f, 0, 0}, TestSupport::kLayerDraggable);
    below->CallbackArg = 1;
    above->CallbackArg = 2;
    AddButton("masked", {6, 0, 0}, TestSupport::kLayerDropTarget);

    Tap({0.2f, 0});  // both overlap: the later-created one is first in the query
    EXPECT_EQ(trace.Joined(), "above(2),above noarg");
    trace.Clear();
    Tap({-0.8f, 0});
    EXPECT_EQ(trace.Joined(), "below(1),below noarg");
    trace.Clear();
    Tap({6, 0});
    EXPECT_EQ(trace.Joined(), "");
}

TEST_F(ButtonTest, AFingerDraggingOverNothingHoldsTheSurfaceAndNoClickGetsThrough) {
    using TestSupport::Bit;
    Engine::Input::Of(app).set_multiTouchEnabled(true);
    auto* surface = AddSurface(Bit(TestSupport::kLayerDraggable));
    AddButton("candy", {5, 0, 0}, TestSupport::kLayerDraggable);

    Down({-5, 2});
    Move({-4, 2});  // begin-drag on an empty spot
    EXPECT_EQ(surface->PointerId(), 0);
    Tap({5, 0}, 1);
    EXPECT_EQ(trace.Joined(), "");
    // The first finger ends its drag over the button: its click comes before the end-drag and
    // is dropped too.
    Move({5, 0});
    Up({5, 0});
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_TRUE(surface->IsFree());
    Tap({5, 0}, 1);
    EXPECT_EQ(trace.Joined(), "candy(none),candy noarg");
}
