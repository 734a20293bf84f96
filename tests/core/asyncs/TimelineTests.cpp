/*
 * Checks how actions, delays and frame skips posted to the timeline come due, in which order they
 * run, and what cancelling, throwing or terminating does to them. Time moves only when a test runs
 * frames, so due frames can be stated exactly. Each update, late or fixed step walks the entries
 * of its own clock, and the shared trace records the order. The conversion from seconds to ticks
 * and the ticker are tested without an app.
 */
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "core/asyncs/Timeline.h"
#include "engine/app/Time.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class TimelineTest : public TestSupport::AppTest {
protected:
    uint64_t Frame() const { return Engine::Time::frameCount(); }
    // Runs frames until the promise completes; returns the frame count then (0 if it never did).
    uint64_t FrameWhenDone(const Promise<>& p, int maxFrames = 200, float dt = 1.0f / 60) {
        // Completion is tested before each frame, so a promise that is already complete runs none
        // and gives the current count.
        for (int i = 0; i < maxFrames && !p.IsCompleted(); ++i) app.RunFrame(dt);
        return p.IsCompleted() ? Frame() : 0;
    }
};

// The name is taken by value so that the coroutine frame owns it across the wait; a reference to a
// caller's temporary would dangle by the time it is traced.
Promise<> DelayThenRecord(float seconds, Trace* t, std::string name) {
    co_await Timeline::Delay(seconds);
    (*t)(name);
}

// Posts a Late action from its Update once, recording the frames.
class LatePoster : public Engine::Component {
public:
    Trace* t = nullptr;
    // Update runs every frame, so this flag keeps the action from being posted again.
    bool posted = false;
    void Update() override {
        if (posted) return;
        posted = true;
        // Captured by value at posting time, so the action can compare it with the frame in which
        // it really runs.
        uint64_t frame = Engine::Time::frameCount();
        Timeline::Post(TimeLineUpdateMode::Late, [this, frame] {
            (*t)("late ran in frame " + std::to_string(Engine::Time::frameCount()) + " posted in " +
                 std::to_string(frame));
        });
    }
};

}  // namespace

TEST(CurrentTime, FromSecondsRoundsTheFloatProductHalfToEven) {
    struct Case {
        float seconds;
        uint64_t ticks;
    };
    // One second is 65535 ticks. Exact halves show the rounding: 0.5 gives 32767.5 and goes up to
    // the even 32768, while 1.5 gives 98302.5 and goes down to 98302. For 1/30 the float product
    // is exactly 2184.5, hence 2184; a double product would lie just above the half and give 2185.
    // Negative values and NaN give 0.
    const Case cases[] = {
        {1.0f, 65535},     {0.5f, 32768},
        {0.1f, 6554},      {1.5f, 98302},
        {1.0f / 30, 2184}, {0.2f, 13107},
        {0.0f, 0},         {-0.5f, 0},
        {-1e30f, 0},       {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrentTime::FromSeconds(c.seconds), c.ticks) << c.seconds;
    EXPECT_EQ(CurrentTime::FromSeconds(std::numeric_limits<float>::infinity()),
              std::numeric_limits<uint64_t>::max());
}

TEST_F(TimelineTest, ServiceIsAHiddenPersistentObjectCreatedOnFirstUse) {
    EXPECT_EQ(app.FindObjectOfType<TimelineService>(), nullptr);
    auto& service = Timeline::Service();
    EXPECT_EQ(&Timeline::Service(), &service);
    EXPECT_EQ(service.gameObject()->name(), "GlobalTimeline");
    EXPECT_EQ(service.gameObject()->scene(), &app.persistentScene());
    // The skip is left pending across the scene load to show that the service keeps its entries;
    // the load itself adds no frame, so the wait still ends in frame 3.
    auto p = Timeline::SkipFrames(3);
    app.LoadScene("Other", [](Engine::Scene&) {});
    EXPECT_EQ(&Timeline::Service(), &service);
    EXPECT_EQ(FrameWhenDone(p), 3u);
}

TEST_F(TimelineTest, SkipFramesCompletesAtTheNthUpdateStep) {
    struct Case {
        int frames;
        uint64_t doneAt;
    };
    // Zero and negative counts act like 1: they wait for the next update step and do not complete
    // at the call.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {-5, 1}};
    Timeline::Service();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        // The frame count runs on from case to case, so only the difference is compared.
        uint64_t start = Frame();
        auto p = Timeline::SkipFrames(c.frames);
        EXPECT_EQ(FrameWhenDone(p) - start, c.doneAt);
    }
}

TEST_F(TimelineTest, DelayHeldAtTimeScaleZeroButFrameSkipsAreNot) {
    Timeline::Service();
    Engine::Time::set_timeScale(0);
    auto zero = Timeline::Delay(0);
    auto negative = Timeline::Delay(-2);
    auto scaled = Timeline::Delay(0.5f);
    auto unscaled = Timeline::Delay(0.5f, true);
    auto frames = Timeline::SkipFrames(2);
    // Zero and negative delays are due at the next step even though scaled time stands still.
    Frames(1);
    EXPECT_TRUE(zero.IsCompleted());
    EXPECT_TRUE(negative.IsCompleted());
    Frames(1);
    EXPECT_TRUE(frames.IsCompleted());
    // Together with the two frames above, 42 frames have passed, which is 42 * 1092 = 45864
    // unscaled ticks and so past the 32768 of half a second.
    Frames(40);
    EXPECT_TRUE(unscaled.IsCompleted());
    EXPECT_FALSE(scaled.IsCompleted());
    Engine::Time::set_timeScale(1);
    // One frame fewer would not do: 30 * 1092 = 32760, 8 ticks short.
    Frames(31);  // 31 * FromSeconds(1/60) = 31 * 1092 ticks >= 32768
    EXPECT_TRUE(scaled.IsCompleted());
}

TEST_F(TimelineTest, EntriesDueInOneStepRunLatestPostedFirst) {
    auto& service = Timeline::Service();
    (void)service.Post(TimeLineUpdateMode::Default, [&] { trace("a"); });
    (void)service.Post(TimeLineUpdateMode::Default, [&] {
        // Posting from inside a running action is allowed, but the new entry is not part of the
        // current walk and waits for the next step.
        trace("b");
        (void)service.Post(TimeLineUpdateMode::Default, [&] { trace("posted by b"); });
    });
    (void)service.Post(0, [&] { trace("frames 0"); });
    Frames(1);
    EXPECT_EQ(trace.Joined(), "frames 0,b,a");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "frames 0,b,a,posted by b");
}

TEST_F(TimelineTest, LateActionPostedDuringUpdateRunsThatFrame) {
    Timeline::Service();
    auto* poster = Engine::GameObject::Create("poster")->AddComponent<LatePoster>();
    poster->t = &trace;
    // The late step follows Update within the same frame, so both numbers in the trace are 1.
    Frames(1);
    EXPECT_EQ(trace.Joined(), "late ran in frame 1 posted in 1");
}

TEST_F(TimelineTest, FixedActionRunsInTheNextFixedStep) {
    auto& service = Timeline::Service();
    Engine::FramePhase phase{};
    (void)service.Post(TimeLineUpdateMode::Fixed, [&] {
        phase = app.currentPhase();
        trace("fixed");
    });
    app.RunFrame(0.01f);  // no fixed step yet (0.02 s each)
    EXPECT_EQ(trace.Joined(), "");
    // The second frame brings the accumulated time to 0.02 s, enough for one fixed step.
    app.RunFrame(0.01f);
    EXPECT_EQ(trace.Joined(), "fixed");
    EXPECT_EQ(phase, Engine::FramePhase::FixedSteps);
}

TEST_F(TimelineTest, ActionTokens) {
    auto& service = Timeline::Service();
    auto cancelled = service.Post(1, [&] { trace("cancelled"); });
    auto ran = service.Post(1, [&] { trace("ran"); });
    cancelled.Cancel();
    // Cancelling only marks the entry. It stays in the clock until it is due, and the walk then
    // drops it without calling the action.
    EXPECT_EQ(service.updateClock().PendingCount(), 2u);
    Frames(1);
    EXPECT_EQ(trace.Joined(), "ran");
    EXPECT_TRUE(cancelled.cancelled());
    EXPECT_FALSE(cancelled.invoked());
    EXPECT_TRUE(ran.invoked());
    EXPECT_EQ(service.updateClock().PendingCount(), 0u);
    ran.Cancel();  // after it ran only the flag changes
    EXPECT_TRUE(ran.cancelled());
}

TEST_F(TimelineTest, PostWithAnUnknownModeThrowsAndPostsNothing) {
    auto& service = Timeline::Service();
    try {
        (void)service.Post(static_cast<TimeLineUpdateMode>(3), [] {});
        // Reached only if Post did not throw; FAIL also leaves the test.
        FAIL();
    } catch (const Tavo::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.paramName(), "mode");
        EXPECT_EQ(e.actualValue(), "3");
    }
    EXPECT_EQ(service.updateClock().PendingCount() + service.lateClock().PendingCount() +
                  service.fixedClock().PendingCount(),
              0u);
}

TEST_F(TimelineTest, ThrowingActionIsReportedAndTheWalkGoesOn) {
    auto& service = Timeline::Service();
    (void)service.Post(1, [&] { trace("first posted"); });
    auto thrower = service.Post(1, [&] {
        trace("thrower");
        throw std::runtime_error("action failed");
    });
    (void)service.Post(1, [&] { trace("last posted"); });
    auto later = service.Post(2, [&] { trace("later"); });
    Frames(1);
    EXPECT_EQ(trace.Joined(), "last posted,thrower,first posted");
    // An action that throws still counts as invoked and its entry is used up, so the second frame
    // neither calls it again nor logs a second exception.
    EXPECT_TRUE(thrower.invoked());
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
    EXPECT_TRUE(log.Contains("action failed"));
    Frames(1);
    EXPECT_EQ(trace.Joined(), "last posted,thrower,first posted,later");
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 1u);
}

TEST_F(TimelineTest, TerminatedDelayLeavesItsEntryAndNeverResumes) {
    auto& service = Timeline::Service();
    auto r = DelayThenRecord(0.1f, &trace, "resumed");
    r.Terminate();
    EXPECT_EQ(service.updateClock().PendingCount(), 1u);
    // The delay is 6554 ticks, due in the seventh frame (6 * 1092 = 6552 is still short), so ten
    // frames are enough for the orphaned entry to come due and leave the clock.
    Frames(10);
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_EQ(service.updateClock().PendingCount(), 0u);
    EXPECT_EQ(RoutineFrames::Live(), 0u);
}

TEST_F(TimelineTest, ArgumentForms) {
    Timeline::Service();
    // The literal's type picks the form of PostDelayed: the int 2 counts frames, the float 0.02f
    // is seconds. The latter is 1311 ticks, more than one frame's 1092, so both fall due in the
    // second frame, where the later posted runs first.
    Timeline::Post<int>(
        TimeLineUpdateMode::Default, [&](int v) { trace("post " + std::to_string(v)); }, 1);
    Timeline::PostDelayed<std::string>(
        2, [&](std::string s) { trace(s); }, "frames");
    Timeline::PostDelayed<std::string>(
        0.02f, [&](std::string s) { trace(s); }, "seconds", false);
    Frames(1);
    EXPECT_EQ(trace.Joined(), "post 1");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "post 1,seconds,frames");
}

TEST(Ticker, FiresOnceWhenTheTimeoutIsStrictlyExceeded) {
    Ticker ticker;
    int ticks = 0;
    ticker.onTick.Subscribe([&](Ticker& t, const Ticker::TickerEventArgs& e) {
        EXPECT_EQ(e.ticker, &t);
        ++ticks;
    });
    ticker.StartTick();
    ticker.UpdateTick(0.5f);
    // The total is now exactly 1.0, which does not fire yet; the third update brings it to 1.5 and
    // does.
    ticker.UpdateTick(0.5f);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(ticker.started());
    ticker.UpdateTick(0.5f);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(ticker.started());
    EXPECT_TRUE(ticker.complete());
    // Firing has stopped the ticker, so even a long update adds no second tick.
    ticker.UpdateTick(5);
    EXPECT_EQ(ticks, 1);
}
