/*
 * Plays sequences of tweens frame by frame and compares two floats and a trace of callback names
 * with the expected timeline. The fixture's tweens are linear, so a value can be worked out
 * directly from the time elapsed. A sequence takes over the tweens added to it, and it must be
 * filled before its first step, which is why each case builds everything and only then runs
 * frames.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

class SequenceTest : public TestSupport::AppTest {
protected:
    // The tweens write these through a captured this pointer, so the fixture has to outlive each
    // of them.
    float a = 0, b = 0;
    TweenPtr TweenA(float end, float d) {
        return Tweens::To([this] { return a; }, [this](float v) { a = v; }, end, d)->SetEase(Ease::Linear);
    }
    TweenPtr TweenB(float end, float d) {
        return Tweens::To([this] { return b; }, [this](float v) { b = v; }, end, d)->SetEase(Ease::Linear);
    }
};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksFollowTheTimeline) {
    auto s = Tweens::NewSequence();
    auto first = TweenA(1, 1);
    first->AddOnComplete([&] { trace("first.done"); });
    s->Append(first);       // 0..1
    s->Join(TweenB(2, 2));  // 0..2
    s->AppendInterval(1);   // ends at 3
    s->InsertCallback(2.5f, [&] { trace("cb@2.5"); });
    s->Insert(3, TweenA(0, 1));  // 3..4
    s->SetOnComplete([&] { trace("seq.done"); });
    // The last item sets the length: it starts at 3 and lasts 1.
    EXPECT_FLOAT_EQ(s->Duration(), 4);
    EXPECT_EQ(TweenManager::Current().Count(), 1u);  // the nested tweens left the runner

    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Now at 1.5: the first tween ended at 1, and b is 2 * 1.5 / 2 = 1.5.
    app.RunFrame(1);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1.5f);
    EXPECT_EQ(trace.Joined(), "first.done");
    app.RunFrame(1);  // 2.5
    EXPECT_EQ(trace.Joined(), "first.done,cb@2.5");
    EXPECT_FLOAT_EQ(a, 1);  // the second tween of a has not started
    app.RunFrame(1);        // 3.5
    // Half a second into the second tween of a, which runs from the 1 left by the first down to 0.
    EXPECT_FLOAT_EQ(a, 0.5f);
    app.RunFrame(1);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(trace.Joined(), "first.done,cb@2.5,seq.done");
}

TEST_F(SequenceTest, InsertWithRestartLoopsRewindsAndReplaysItems) {
    auto s = Tweens::NewSequence();
    // The tween ends at 0.5 + 0.5, so one loop lasts 1 second, and a stays at 0 for its first
    // half.
    s->Insert(0.5f, TweenA(1, 0.5f));
    s->InsertCallback(0.25f, [&] { trace("cb"); });
    s->SetLoops(3, LoopType::Restart);
    app.RunFrame(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    app.RunFrame(0.5f);  // 0.25 into the second loop: a is back at its start
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_EQ(trace.Joined(), "cb,cb");
    // Two more seconds bring the total to 3.25, past the three loops; the last one leaves a at its
    // end value.
    app.RunFrames(4, 0.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(trace.Joined(), "cb,cb,cb");
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    auto s = Tweens::NewSequence();
    s->Append(TweenA(1, 1));
    s->Append(TweenB(1, 1));
    s->SetLoops(2, LoopType::Yoyo);
    // One pass lasts 2 seconds and the second runs backwards, so 2.5 seconds in total reads the
    // timeline at 4 - 2.5 = 1.5.
    app.RunFrame(1.5f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    app.RunFrame(1);  // 0.5 back from the end: 1.5 on the timeline
    EXPECT_FLOAT_EQ(b, 0.5f);
    app.RunFrame(1);  // 0.5 on the timeline
    EXPECT_FLOAT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    app.RunFrame(1);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_TRUE(s->IsComplete());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensWithoutCompletingThem) {
    auto s = Tweens::NewSequence();
    auto inner = TweenA(1, 1);
    inner->AddOnComplete([&] { trace("inner.complete"); });
    inner->AddOnKill([&] { trace("inner.kill"); });
    s->Append(inner);
    s->AddOnKill([&] { trace("seq.kill"); });
    app.RunFrame(0.5f);
    // Inner kill handlers run before the sequence's own, and a keeps the halfway value because
    // nothing is completed.
    s->Kill();
    app.RunFrame(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(trace.Joined(), "inner.kill,seq.kill");
}

TEST_F(SequenceTest, ItemsCannotBeAddedOnceStartedOrTwice) {
    auto s = Tweens::NewSequence();
    auto t = TweenA(1, 1);
    s->Append(t);
    // The refused append leaves the tween with its first sequence.
    Tweens::NewSequence()->Append(t);
    EXPECT_TRUE(log.Contains("already belongs to a sequence"));
    app.RunFrame(0.1f);
    s->AppendInterval(1);
    EXPECT_TRUE(log.Contains("once it has started"));
    // Still 1: the late interval was rejected, not appended.
    EXPECT_FLOAT_EQ(s->Duration(), 1);
}
