/*
 * Drives one Collider2D_Drag surface with simulated pointer input and checks that a piece stays
 * where it is released and can be picked up again straight away. The surface's events and the
 * piece's own callbacks write into one shared trace, so a single string comparison proves both who
 * was told and in what order.
 */
#include <gtest/gtest.h>

#include "components/input/Collider2D_Drag.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using TestSupport::Bit;
using TestSupport::ColliderOn;
using TestSupport::NameOf;

namespace {
class FreeDragTest : public TestSupport::ComponentsTest {};
}  // namespace

TEST_F(FreeDragTest, FreeDragLeavesTheObjectWhereReleasedAndItCanBeTakenAgainAtOnce) {
    auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
    auto* surface = box->gameObject()->AddComponent<Collider2D_Drag>();
    surface->_raycastMask = Bit(TestSupport::kLayerDraggable);
    surface->_offset = {0, 1};
    int drags = 0;
    surface->StartDrag.Subscribe([&](ICollider2D_Drag* d) { trace("StartDrag " + NameOf(d)); });
    surface->Drag.Subscribe([&](ICollider2D_Drag*) { ++drags; });
    surface->EndDrag.Subscribe([&](ICollider2D_Drag* d) { trace("EndDrag " + NameOf(d)); });
    auto* toyBox = AddBox("toy", {-4, 0, 0}, {1, 1}, TestSupport::kLayerDraggable);
    auto* toy = toyBox->gameObject()->AddComponent<TestSupport::TracedPiece>();
    toy->trace = &trace;

    Down({-4, 0});
    Move({-3.88f, 0});
    EXPECT_FALSE(ColliderOn(toy));
    Move({2, 2});
    // The drag begins at x = -3.88 with the piece at -4, so x = 2 - 0.12 = 1.88 and y = 2 + 1 = 3.
    EXPECT_AT(toy, 1.88f, 3);  // the pick-up offset plus the designer offset
    Up({2, 2});
    EXPECT_EQ(trace.Joined(), "toy:begin,StartDrag toy,EndDrag toy");  // no other protocol call
    EXPECT_EQ(drags, 2);
    EXPECT_TRUE(ColliderOn(toy));
    EXPECT_TRUE(surface->IsFree());

    DragTo({1.88f, 3}, {-2, -2});
    // The designer offset is not accumulated over drags: y = -2 + 1 = -1.
    EXPECT_AT(toy, -2.12f, -1);
    EXPECT_EQ(trace.calls.size(), 6u);
}
