/*
 * Checks the hint hand by what it shows: the animator's flags, the hand's position, the running
 * move tween and the idle countdown. The start and stop methods take a flag: a start with true
 * only arms the hint and waits out an 8 second idle countdown, a start with false shows it at
 * once, and a stop with true rearms it. The timed checks step in 0.05 s frames through RunUntil,
 * so a measured time may be off by a frame or two.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "components/help/HelpHandController.h"
#include "components/help/HelpHandTemplate.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector3;

namespace {

constexpr float kDt = 0.05f;

class HelpHandTest : public TestSupport::AppTest {
protected:
    HelpHandTest() {
        hand = CreateHelpHand();
        animator = hand->GetComponent<Engine::Animator>();
    }
    bool Bool(const char* name) const { return animator->GetBool(name); }
    Vector3 At() const { return hand->transform()->position(); }
    // Runs frames until `stop` holds; the seconds it took, or -1 after `limit` seconds.
    float RunUntil(const std::function<bool()>& stop, float limit = 30) {
        // The frame runs before the check, so the shortest answer is one step, 0.05 s. The 1e-4
        // keeps the last frame when the summed floats drift just over `limit`.
        for (float t = kDt; t <= limit + 1e-4f; t += kDt) {
            Frames(1, kDt);
            if (stop()) return t;
        }
        return -1;
    }

    HelpHandController* hand = nullptr;
    Engine::Animator* animator = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(HelpHandTest, TapNumberStopsAfterItsCountOfTapCyclesWhileFollowingAMovingTarget) {
    ASSERT_EQ(animator->runtimeAnimatorController()->name, "HelpHand");
    auto* target = Engine::GameObject::Create("Button");
    target->transform()->set_position({-3, 0, 0});
    Engine::Tweens::Move(target->transform(), {3, 2, 0}, 4)->SetEase(Engine::Ease::Linear);
    // Set well off the target's path, so the hand can pass only by following the target.
    hand->SetPosition1({9, 9, 0});
    hand->SetTargetTransform(target->transform());
    hand->TapNumber(2);
    EXPECT_TRUE(Bool("Visible") && Bool("Tap"));

    // The count starts at 2 and drops by one a tap cycle: this waits for 1, the next call for the
    // stop. The target moves for 4 s, so it is still under way through both cycles.
    float first = RunUntil([&] {
        ExpectNear(At(), target->transform()->position());  // followed after the frame's tweens
        return hand->OnceCount() == 1;
    });
    ASSERT_GT(first, 0);
    float second = RunUntil([&] { return !Bool("Visible"); });
    ASSERT_GT(second, 0);
    EXPECT_NEAR(second, 1.0f, 2 * kDt);  // one 1 s tap cycle per count
    EXPECT_FALSE(Bool("Tap"));
    EXPECT_EQ(hand->OnceCount(), 0);
    EXPECT_FALSE(hand->IsTimerRunning());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash,
              Engine::Animator::StringToHash("Hidden"));

    // A plain tap never counts down to a stop.
    hand->StartTap(false);
    EXPECT_EQ(RunUntil([&] { return !Bool("Visible"); }, 5), -1);
    // The count goes on below 0, where no stop waits: 5 s of 1 s cycles take it past -3 with a
    // cycle to spare.
    EXPECT_LT(hand->OnceCount(), -3);
}

TEST_F(HelpHandTest, RandomTapsHopInsideTheAreaAtGroundLevel) {
    Engine::Random::InitState(42);
    hand->SetPosition1({10, 5, 3});
    // Position 1 is the centre of the area and position 2 its full size: x is 10 plus or minus 9,
    // so 1 to 19, and y is 5 plus or minus 6, so -1 to 11. The z of 3 must not carry over to the
    // hand.
    hand->SetPosition2({18, 12, 0});
    hand->StartRandomTap(false);
    Vector3 last = At();
    int hops = 0;
    RunUntil(
        [&] {
            Vector3 p = At();
            EXPECT_GE(p.x, 1.0f);
            EXPECT_LE(p.x, 19.0f);
            EXPECT_GE(p.y, -1.0f);
            EXPECT_LE(p.y, 11.0f);
            EXPECT_EQ(p.z, 0.0f);
            // Counts frames in which the hand moved, not whole hops: 6 s hold about seven 0.8 s
            // cycles, each moving for some five frames, so 10 is well below what is expected.
            if (Vector3::Distance(p, last) > 1e-3f) ++hops;
            last = p;
            return false;
        },
        6);
    EXPECT_GT(hops, 10);  // several 0.25 s hops, one per 0.8 s cycle

    hand->StopRandomTap(false);
    Frames(1);
    Vector3 stopped = At();
    Frames(20, kDt);
    EXPECT_EQ(At(), stopped);
    EXPECT_FALSE(Bool("Visible") || Bool("MultiTap"));
}

TEST_F(HelpHandTest, MovingHintsTakeTheirLengthOverTheVelocityAndReplaceEachOther) {
    hand->SetPosition1({0, 0, 0});
    hand->SetPosition2({4, 3, 0});
    hand->StartDrag(false);
    auto drag = hand->DragTween();
    ASSERT_TRUE(drag);
    // 5 units (a 3-4-5 triangle) in 1.25 s means a velocity of 4; the path below is 3 + 4 = 7
    // units and so takes 1.75 s.
    EXPECT_FLOAT_EQ(drag->Duration(), 1.25f);
    EXPECT_EQ(drag->loops(), -1);
    EXPECT_TRUE(Bool("Drag") && Bool("Visible"));

    hand->SetPositions({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    hand->StartDragPath(false);
    EXPECT_FALSE(drag->IsActive());  // the replaced loop does not run on unseen
    auto path = hand->DragTween();
    EXPECT_FLOAT_EQ(path->Duration(), 1.75f);
    ExpectNear(At(), {0, 0, 0});
    // Halfway in time is halfway along the path by length (in-out ease): 3.5 units in.
    path->Advance(0.875f);
    // The first 3 units use up the leg to (3, 0), the last half unit goes up the second.
    ExpectNear(At(), {3, 0.5f, 0}, 1e-3f);

    hand->StartRub(false);
    EXPECT_FALSE(path->IsActive());
    EXPECT_EQ(hand->DragTween()->loopType(), Engine::LoopType::Yoyo);
    hand->StopRub(false);
    EXPECT_FALSE(hand->DragTween());
    EXPECT_FALSE(Bool("Drag") || Bool("Visible"));

    // A velocity of zero gives moves that take no time, never NaN positions.
    hand->_dragVelocity = 0;
    hand->StartDrag(false);
    Frames(5, kDt);
    EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().y));
}

TEST_F(HelpHandTest, TheFirstArmedStartWinsAfterTheIdleCountdownAndAResetRearmsIt) {
    hand->SetPosition1({2, 1, 0});
    hand->SetPosition2({5, 1, 0});
    hand->StartTap(true);
    Frames(int(4 / kDt), kDt);
    hand->StartDrag(true);  // restarts the countdown; the tap stays armed
    // A wait of 8 s from here, not the 4 s left over, shows that the second call restarted the
    // countdown.
    float shown = RunUntil([&] { return Bool("Visible"); });
    EXPECT_NEAR(shown, 8.0f, 2 * kDt);
    EXPECT_TRUE(Bool("Tap"));
    EXPECT_FALSE(Bool("Drag"));
    ExpectNear(At(), {2, 1, 0});

    hand->StopTap(true);
    EXPECT_FALSE(Bool("Visible"));
    EXPECT_NEAR(RunUntil([&] { return Bool("Visible"); }), 8.0f, 2 * kDt);

    // A stop without reset disarms and stops the countdown.
    hand->StopTap(false);
    EXPECT_EQ(RunUntil([&] { return Bool("Visible"); }, 12), -1);
    EXPECT_FALSE(hand->IsTimerRunning());
    EXPECT_FLOAT_EQ(hand->TimerLeft(), 8);
}

TEST_F(HelpHandTest, DisabledHelpIgnoresDelayedStartsAndResets) {
    hand->_helpEnabled = false;
    hand->StartTap(true);
    // A stop with true would otherwise start the countdown again, so disabled help must ignore it
    // too.
    hand->StopScratch(true);
    hand->StopDrag(true);
    EXPECT_FALSE(hand->IsTimerRunning());
    EXPECT_EQ(RunUntil([&] { return Bool("Visible"); }, 12), -1);
}

TEST_F(HelpHandTest, StopTapTransformRearmsAPlainTapAndTheHandStaysWhereItWas) {
    auto* target = Engine::GameObject::Create("Target");
    target->transform()->set_position({-4, 2, 0});
    hand->SetPosition1({1, 1, 0});
    hand->SetTargetTransform(target->transform());
    hand->StartTapTransform(false);
    Frames(2, kDt);
    ExpectNear(At(), {-4, 2, 0});

    hand->StopTapTransform(true);
    // Moved away after the stop, so a hand still following would be caught.
    target->transform()->set_position({6, 6, 0});
    Frames(2, kDt);
    ExpectNear(At(), {-4, 2, 0});  // no longer following
    EXPECT_EQ(hand->TargetTransform(), nullptr);
    EXPECT_NEAR(RunUntil([&] { return Bool("Visible"); }), 8.0f, 2 * kDt);
    // The rearmed hint is a plain tap, which shows at position 1 and not at the old target.
    ExpectNear(At(), {1, 1, 0});
}

TEST_F(HelpHandTest, BadCallsAreLoggedAndLeaveTheHandAsItWas) {
    hand->SetPosition1({1, 2, 0});
    hand->StartTap(false);
    Frames(1);

    hand->StartTapTransform(false);  // no target
    hand->SetPositions({{5, 5, 0}});
    hand->StartDragPath(false);  // one point
    EXPECT_TRUE(log.Contains("StartTapTransform without a target"));
    EXPECT_TRUE(log.Contains("StartDragPath needs at least two points, got 1"));
    EXPECT_FALSE(hand->DragTween());
    EXPECT_FALSE(Bool("Drag"));
    // Still at position 1: neither refused start moved the hand, not even to the lone path point
    // (5, 5).
    ExpectNear(At(), {1, 2, 0});
    hand->StopTap(false);

    // A followed target destroyed mid-hint ends the tap; the hand stays put.
    auto* target = Engine::GameObject::Create("Target");
    target->transform()->set_position({3, 3, 0});
    hand->SetTargetTransform(target->transform());
    hand->StartTapTransform(false);
    Frames(1);
    Engine::Destroy(target);
    Frames(2);
    EXPECT_TRUE(log.Contains("the followed target was destroyed"));
    EXPECT_FALSE(Bool("Visible") || Bool("Tap"));
    ExpectNear(At(), {3, 3, 0});
}
