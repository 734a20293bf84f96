/*
 * Drives a timer component frame by frame and counts its time-out callbacks. The fixture
 * subscribes one counter, then each test starts the timer, advances frames of a chosen length and
 * compares the count with the accumulated time and the running flag. Starting only arms the timer:
 * the callback comes from a later frame.
 */
#include <gtest/gtest.h>

#include "components/timer/SimpleTimer.h"
#include "engine/app/Time.h"
#include "tests/common/TestApp.h"

using Pigmo::Minigames::Components::SimpleTimer;

namespace {

class SimpleTimerTest : public TestSupport::AppTest {
protected:
    SimpleTimerTest() {
        // The delta cap is raised so that the 0.4 s and 0.5 s steps below are not cut short.
        app.time().maximumDeltaTime = 1;
        timer = Engine::GameObject::Create("Timer")->AddComponent<SimpleTimer>();
        timer->TimeOutCallback.Subscribe([this] { ++fired; });
    }
    SimpleTimer* timer = nullptr;
    int fired = 0;
};

}  // namespace

TEST_F(SimpleTimerTest, FiresOnTheFrameTheCountReachesTheTimeOutAndACyclicOneRestartsFromZero) {
    timer->StartTimer(1, true);
    Frames(2, 0.4f);
    EXPECT_EQ(fired, 0);
    Frames(1, 0.4f);  // counted 1.2 s
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(timer->Timer(), 0);  // the 0.2 s overshoot is dropped
    EXPECT_TRUE(timer->IsRunning());
    // Had the 0.2 s been carried over, these two frames would already reach about 1 s and fire.
    Frames(2, 0.4f);
    EXPECT_EQ(fired, 1);
    Frames(1, 0.4f);
    EXPECT_EQ(fired, 2);

    // One-shot: stops at the time-out and keeps its count.
    timer->StartTimer(1, false);
    Frames(3, 0.4f);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_NEAR(timer->Timer(), 1.2f, 1e-5);
    Frames(5, 0.4f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SimpleTimerTest, AZeroOrNegativeTimeOutFiresOnTheFirstFrameNeverInsideTheStart) {
    for (float timeout : {0.0f, -1.0f}) {
        fired = 0;
        timer->StartTimer(timeout, false);
        EXPECT_EQ(fired, 0) << timeout;
        Frames(1, 0.01f);
        EXPECT_EQ(fired, 1) << timeout;
        Frames(3, 0.01f);
        EXPECT_EQ(fired, 1) << timeout;
    }
}

TEST_F(SimpleTimerTest, AStopInsideACyclicCallbackIsOverriddenButAStopOutsideHolds) {
    // The restart of a cyclic timer follows its callbacks, so it undoes a stop made inside one.
    timer->TimeOutCallback.Subscribe([this] { timer->StopTimer(); });
    timer->StartTimer(0.5f, true);
    Frames(1, 0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer->IsRunning());

    timer->StopTimer();
    Frames(4, 0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FLOAT_EQ(timer->Timer(), 0);
}

TEST_F(SimpleTimerTest, StandsStillAtTimeScaleZero) {
    timer->StartTimer(0.1f, false);
    Engine::Time::set_timeScale(0);
    Frames(30, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(timer->Timer(), 0);
    Engine::Time::set_timeScale(1);
    Frames(1, 0.1f);
    EXPECT_EQ(fired, 1);
}
