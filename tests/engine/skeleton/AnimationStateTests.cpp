// The animation state: loops, queues and clears with their notifications in order.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/common/TestApp.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

using namespace Engine;

namespace {

// Records every notification as "<kind>:<animation>[:<event string>]".
struct Recorder {
    // The handlers capture this object's address and nothing unsubscribes them, so a recorder has
    // to stay where it was built for as long as the state raises notifications.
    explicit Recorder(AnimationState& s) {
        s.start.Subscribe([this](TrackEntry& e) { calls.push_back("start:" + e.animation().name); });
        s.end.Subscribe([this](TrackEntry& e) { calls.push_back("end:" + e.animation().name); });
        s.complete.Subscribe([this](TrackEntry& e) { calls.push_back("complete:" + e.animation().name); });
        s.event.Subscribe([this](TrackEntry& e, const SkeletonEvent& ev) {
            calls.push_back("event:" + e.animation().name + ":" + ev.stringValue + ":" +
                            std::to_string(ev.intValue));
        });
    }
    // Joins the recorded calls with commas and empties the list, so a test sees just what came in
    // since its last Take; "" means nothing was raised.
    std::string Take() {
        std::string s;
        for (auto& c : calls) s += (s.empty() ? "" : ",") + c;
        calls.clear();
        return s;
    }
    std::vector<std::string> calls;
};

class AnimationStateTest : public ::testing::Test {
protected:
    // Poses after advancing, so the skeleton shows the time just reached. Steps of 0.25 add up
    // exactly in floating point and land right on the keys at 0.5 and 1.
    void Step(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) {
            state.Update(dt);
            state.Apply(skeleton);
        }
    }
    std::shared_ptr<SkeletonData> data = TestSupport::MakeSkeletonData();
    // Members are built in declaration order: the skeleton and the state need data, and the
    // recorder needs the state.
    Skeleton skeleton{data};
    AnimationState state{data};
    Recorder rec{state};
    LogCapture log;
};

}  // namespace

TEST_F(AnimationStateTest, LoopingEntryCompletesEachLoopAndRaisesItsEventsEveryLoop) {
    // The start notification comes from SetAnimation itself, before any Update.
    state.SetAnimation(0, "spin", true);
    EXPECT_EQ(rec.Take(), "start:spin");
    Step(2);  // 0.5: the event's own time counts
    EXPECT_EQ(rec.Take(), "event:spin:Cat:3");
    Step(2);
    EXPECT_EQ(rec.Take(), "complete:spin");
    // Time is now 1.25, so the second loop is at 0.25 and the rotation is 0.25 * 90 = 22.5.
    Step(1);
    EXPECT_NEAR(skeleton.bones()[0].rotation, 22.5f, 1e-3f);
    // One large step crosses two loop ends and two events, in time order.
    Step(1, 2.0f);
    // Going from 1.25 to 3.25 passes 1.5 (event), 2 (loop end), 2.5 (event) and 3 (loop end).
    EXPECT_EQ(rec.Take(), "event:spin:Cat:3,complete:spin,event:spin:Cat:3,complete:spin");
    // Track time keeps counting across loops instead of wrapping: 1.25 + 2 = 3.25.
    EXPECT_EQ(state.GetCurrent(0)->trackTime(), 3.25f);
}

TEST_F(AnimationStateTest, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
    state.SetAnimation(0, "blink", false);
    // The event keyed at time 0 is raised by the first step. Its key sets just the string, so the
    // int 3 comes from the event's definition.
    Step(1, 0.1f);
    EXPECT_EQ(rec.Take(), "start:blink,event:blink:start:3");
    // Reaches 1.35, past the duration of 1. The event at 1 precedes the completion and sets just
    // the int, so its string stays "Cat".
    Step(5);
    EXPECT_EQ(rec.Take(), "event:blink:Cat:7,complete:blink");
    Step(4);
    EXPECT_EQ(rec.Take(), "");
    // The last keys hold: the attachment has been null since 0.75 and the alpha faded to 0 at 1.
    EXPECT_EQ(skeleton.slots()[0].attachment, nullptr);
    EXPECT_NEAR(skeleton.slots()[0].color.a, 0, 1e-5f);
}

TEST_F(AnimationStateTest, QueuedEntriesStartAtTheEndOfTheCurrentLoopOrAfterTheirDelay) {
    state.SetAnimation(0, "spin", true);
    Step(1);  // 0.25 into the first loop
    state.AddAnimation(0, "step", false, 0);
    state.AddAnimation(0, "walk", true, 0.5f);
    rec.Take();
    Step(3);  // 1.0: the loop ends, so spin hands over to step
    EXPECT_EQ(rec.Take(), "event:spin:Cat:3,complete:spin,end:spin,start:step");
    EXPECT_EQ(state.GetCurrent(0)->animation().name, "step");
    // The loop ended exactly on the step, so no time is left over for the new entry.
    EXPECT_EQ(state.GetCurrent(0)->trackTime(), 0.0f);
    Step(2);  // walk waits 0.5 after step's start
    // There is no "complete:step", because walk takes over at 0.5 while step lasts 1.
    EXPECT_EQ(rec.Take(), "end:step,start:walk");
    // The bones step keyed go back to setup before walk poses.
    EXPECT_FLOAT_EQ(skeleton.bones()[0].rotation, 0);
    // Walk is at time 0, where its translation of 0 leaves the setup x of 10.
    EXPECT_FLOAT_EQ(skeleton.bones()[1].x, 10);
}

TEST_F(AnimationStateTest, CompletionHandlerQueuingTheNextAnimationCyclesWithoutGrowingTheQueue) {
    // The players' pattern: on every completion queue the next name, looping, delay 0.
    const char* names[] = {"spin", "ease"};
    int next = 0;
    std::vector<std::string> starts;
    state.start.Subscribe([&](TrackEntry& e) { starts.push_back(e.animation().name); });
    // The counter rises before it is used, so the first completion queues "ease", the second
    // "spin", and so on. Names must differ from one start to the next.
    state.complete.Subscribe([&](TrackEntry&) { state.AddAnimation(0, names[++next % 2], true, 0); });
    state.SetAnimation(0, "spin", true);
    Step(40);  // 10 seconds
    EXPECT_GE(starts.size(), 5u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NE(starts[i], starts[i - 1]) << i;
}

TEST_F(AnimationStateTest, ClearTracksKeepsThePoseAndHandlersMayReplaceEntries) {
    state.SetAnimation(0, "spin", true);
    Step(2);
    EXPECT_NEAR(skeleton.bones()[0].rotation, 45, 1e-3f);
    rec.Take();
    state.ClearTracks();
    EXPECT_EQ(rec.Take(), "end:spin");
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    // With no entry on the track, updating and applying leave the last pose alone rather than
    // going back to setup.
    Step(3);
    EXPECT_NEAR(skeleton.bones()[0].rotation, 45, 1e-3f);

    // Replacing the entry from its own completion is safe; the old entry raises nothing more.
    state.SetAnimation(0, "spin", false);
    // The name check keeps walk's own completions from starting walk again. SetAnimation raises
    // end and start while still inside the completion, hence their place after "complete:spin".
    state.complete.Subscribe([&](TrackEntry& e) {
        if (e.animation().name == "spin") state.SetAnimation(0, "walk", true);
    });
    rec.Take();
    Step(1, 1.5f);
    EXPECT_EQ(rec.Take(), "event:spin:Cat:3,complete:spin,end:spin,start:walk");
}

TEST_F(AnimationStateTest, TrackTimeAndTimeScaleSteerPlayback) {
    TrackEntry* e = state.SetAnimation(0, "spin", true);
    e->set_trackTime(0.75f);  // jumping skips the event at 0.5
    rec.Take();
    Step(1, 0.1f);
    EXPECT_EQ(rec.Take(), "");
    EXPECT_NEAR(e->trackTime(), 0.85f, 1e-5f);
    e->timeScale = 2;
    state.timeScale = 0.5f;
    // The two scales multiply: 0.1 * 2 * 0.5 moves the track by 0.1, from 0.85 to 0.95.
    Step(1, 0.1f);
    EXPECT_NEAR(e->trackTime(), 0.95f, 1e-5f);
    Step(1, -1.0f);  // bad steps do nothing
    Step(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(e->trackTime(), 0.95f, 1e-5f);
}

TEST_F(AnimationStateTest, UnknownAnimationNameWarnsOnceAndPlaysNothing) {
    state.logName = "Hero";
    state.SetAnimation(0, "spin", true);
    // A failed call leaves the track as it was, so spin is still current at the end.
    EXPECT_EQ(state.SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state.AddAnimation(1, "fly", true, 0), nullptr);
    // One line for each failed call, the same from SetAnimation and AddAnimation, with logName
    // telling which state it was.
    EXPECT_EQ(log.Lines(LogLevel::Warning),
              (std::vector<std::string>{"[Skeleton] Hero: no animation named 'fly'; nothing played",
                                        "[Skeleton] Hero: no animation named 'fly'; nothing played"}));
    EXPECT_EQ(state.GetCurrent(0)->animation().name, "spin");
}
