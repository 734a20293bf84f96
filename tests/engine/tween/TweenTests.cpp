/*
 * Drives single tweens through simulated frames and checks values, state flags and the order of
 * callbacks. A tween reads its start through the getter at the first step, writes through the
 * setter on later frames, and on finishing runs its completion callbacks and then its kill
 * callbacks. Killing can skip completion or force it, and a destroyed target or a throwing setter
 * ends a tween through the kill path alone. The later cases apply the same machinery to paths,
 * transforms and component properties.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

class TweenTest : public TestSupport::AppTest {
protected:
    float value = 0;
    // The ease is left at its default so that one test can check that default; tests that need
    // easy numbers set Linear themselves.
    TweenPtr FloatTween(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

}  // namespace

TEST_F(TweenTest, ReadsItsStartAtTheFirstStepAndEndsExactlyOnTheEndValue) {
    auto t = FloatTween(10, 1)->SetEase(Ease::Linear);
    value = 2;  // changed after creation, before the first step: the start is 2
    app.RunFrame(0.25f);
    // A quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4. Had the start been read at creation,
    // this would be 2.5.
    EXPECT_FLOAT_EQ(value, 4);
    app.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(value, 6);
    // The total is now 1.1 seconds; the surplus must not carry the value past 10.
    app.RunFrame(0.6f);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_FALSE(t->IsActive());  // auto-killed
    EXPECT_FALSE(t->IsPlaying());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndScaledTimeIsUsedUnlessToldOtherwise) {
    auto scaled = FloatTween(1, 1);
    float other = 0;
    auto unscaled =
        Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1)->SetUnscaledTime();
    // A zero time scale freezes the scaled tween while the unscaled one still receives the whole
    // 0.5 second.
    app.time().timeScale = 0;
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(other, 0.75f);  // OutQuad at 0.5
    EXPECT_TRUE(scaled->IsPlaying());
}

TEST_F(TweenTest, CompletionRunsOwnerCallbackThenHandlersThenKill) {
    auto t = FloatTween(1, 0.5f);
    t->AddOnComplete([&] { trace("added1"); });
    t->SetOnComplete([&] { trace("owner"); });
    auto id = t->AddOnComplete([&] { trace("removed"); });
    t->AddOnComplete([&] { trace("added2"); });
    t->AddOnKill([&] { trace("kill"); });
    t->SetOnKill([&] { trace("ownerKill"); });
    EXPECT_TRUE(t->RemoveOnComplete(id));
    t->SetOnComplete([&] { trace("owner2"); });  // replaces the owner's callback only
    // Two frames cover the half second; the third would expose a callback that fires twice.
    app.RunFrames(3, 0.25f);
    // The owner's callback leads although it was set after the first handler, and the handlers
    // keep the order in which they were added. The kill callbacks follow the same rule.
    EXPECT_EQ(trace.Joined(), "owner2,added1,added2,ownerKill,kill");
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    auto quiet = FloatTween(10, 1)->SetEase(Ease::Linear);
    quiet->AddOnComplete([&] { trace("quiet.complete"); });
    quiet->AddOnKill([&] { trace("quiet.kill"); });
    app.RunFrame(0.5f);
    quiet->Kill();
    EXPECT_FLOAT_EQ(value, 5);  // stays where it was
    EXPECT_FALSE(quiet->IsPlaying());
    quiet->Kill();  // a second kill does nothing

    auto full = FloatTween(20, 1);
    full->AddOnComplete([&] { trace("full.complete"); });
    full->AddOnKill([&] { trace("full.kill"); });
    full->Kill(true);
    EXPECT_FLOAT_EQ(value, 20);  // jumped to its end, never stepped
    // An extra frame after both kills shows that no further callback arrives.
    app.RunFrame(1);
    EXPECT_EQ(trace.Joined(), "quiet.kill,full.complete,full.kill");
}

TEST_F(TweenTest, KillByIdKillsOnlyThatIdAndAnEmptyIdKillsNothing) {
    auto a = FloatTween(1, 1)->SetId("fx");
    auto b = FloatTween(1, 1)->SetId("fx");
    auto c = FloatTween(1, 1)->SetId("other");
    auto none = FloatTween(1, 1);
    EXPECT_EQ(Tweens::KillById(""), 0);
    EXPECT_TRUE(none->IsActive());
    // The return value is the number killed: the two tweens marked fx, not the one marked other.
    EXPECT_EQ(Tweens::KillById("fx"), 2);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(c->IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayGoesOn) {
    auto t = FloatTween(1, 1)->SetEase(Ease::Linear);
    app.RunFrame(0.25f);
    t->Pause();
    EXPECT_FALSE(t->IsPlaying());
    EXPECT_TRUE(t->IsActive());
    // A whole second passes while paused, more than the 0.75 the tween has left, so time counted
    // during the pause would have finished it.
    app.RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t->Play();
    app.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DelayAndLoops) {
    auto restart = FloatTween(1, 1)->SetEase(Ease::Linear)->SetDelay(0.5f)->SetLoops(2, LoopType::Restart);
    app.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(value, 0);
    // After 0.75 seconds in total, the 0.5 delay is used up and 0.25 remains for the first loop.
    app.RunFrame(0.5f);  // 0.25 into the first loop
    EXPECT_FLOAT_EQ(value, 0.25f);
    app.RunFrame(1);  // 0.25 into the second loop: restarted from the start
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(restart->CompletedLoops(), 1);
    // At 2.25 seconds, 1.75 have been played plus the delay; the second loop needs 2.5 in total.
    app.RunFrame(1);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(restart->IsComplete());

    // The previous tween moved the value, and the next one reads its start at its first step, so
    // the reset has to come before the next frame.
    value = 0;
    auto yoyo = FloatTween(1, 1)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
    app.RunFrame(0.75f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    app.RunFrame(0.5f);  // 0.25 into the way back
    EXPECT_FLOAT_EQ(value, 0.75f);
    // Played time is 1.75, so the way back is three quarters done: 1 - 0.75 = 0.25.
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(yoyo->IsPlaying());
}

TEST_F(TweenTest, ZeroAndBadDurationsCompleteAtTheFirstStepAndEndlessOnesStepOneLoopAtATime) {
    auto zero = FloatTween(5, 0);
    // A duration that is not a number is handled like zero; dividing elapsed time by it would
    // otherwise give a progress that never compares as finished.
    auto nan = FloatTween(5, std::nanf(""));
    EXPECT_FLOAT_EQ(value, 0);
    app.RunFrame(0.01f);
    EXPECT_FLOAT_EQ(value, 5);
    EXPECT_TRUE(zero->IsComplete());
    EXPECT_TRUE(nan->IsComplete());

    int loops = 0;
    // A zero-length loop that repeats without end could never use up a frame's time, so each frame
    // steps it once: three frames, three setter calls.
    auto endless = Tweens::To([] { return 0.0f; }, [&](float) { ++loops; }, 1.0f, 0)->SetLoops(-1);
    app.RunFrames(3, 1);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(endless->IsPlaying());
}

TEST_F(TweenTest, PathIsPacedByLength) {
    auto* go = GameObject::Create("mover");
    // Segments of length 1 and 3: a quarter of the time reaches the first corner.
    auto t = Tweens::Path(go->transform(), {{1, 0, 0}, {1, 3, 0}}, 2);
    app.RunFrame(0.5f);
    EXPECT_NEAR(go->transform()->position().x, 1, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-5f);
    app.RunFrame(0.5f);  // halfway: 2 of 4 units
    // One unit was spent on the first segment, so the second unit leads one up from the corner.
    EXPECT_NEAR(go->transform()->position().y, 1, 1e-5f);
    app.RunFrame(1);
    EXPECT_NEAR(go->transform()->position().y, 3, 1e-5f);
    EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, TransformMovesScalesRotatesAndPunches) {
    auto* go = GameObject::Create("obj");
    auto* tr = go->transform();
    // From 350 to 10 is 20 degrees through zero, so the halfway angle is 360, the same as 0. Going
    // the long way would give 180.
    tr->set_localEulerAngles({0, 0, 350});
    Tweens::LocalMoveX(tr, 4, 1)->SetEase(Ease::Linear);
    Tweens::Scale(tr, 3, 1)->SetEase(Ease::Linear);
    Tweens::LocalRotate(tr, {0, 0, 10}, 1)->SetEase(Ease::Linear);  // the short way, through 0
    auto punch = Tweens::PunchPosition(GameObject::Create("p")->transform(), {0, 2, 0}, 1, 0, 0);
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 2);
    EXPECT_FLOAT_EQ(tr->localScale().y, 2);
    // Rounding may report the halfway angle as about 360 or about 0; values near 360 are folded to
    // 0 before comparing.
    EXPECT_NEAR(std::fabs(tr->localEulerAngles().z - 360) < 1e-3f ? 0.0f : tr->localEulerAngles().z, 0,
                1e-3f);
    app.RunFrame(0.5f);
    EXPECT_NEAR(tr->localEulerAngles().z, 10, 1e-3f);
    EXPECT_TRUE(punch->IsComplete());
}

TEST_F(TweenTest, PunchWithoutVibratoGoesOutAndBackOnce) {
    auto* tr = GameObject::Create("p")->transform();
    Tweens::PunchScale(tr, {1, 1, 0}, 1, 0, 0);
    tr->set_localScale({1, 1, 1});
    app.RunFrame(0.5f);
    // At the halfway point the full punch is added to the base scale: 1 + 1 = 2.
    EXPECT_NEAR(tr->localScale().x, 2, 1e-5f);
    app.RunFrame(0.25f);
    EXPECT_GT(tr->localScale().x, 1);
    app.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetIsKilledWithoutCompleting) {
    auto* go = GameObject::Create("doomed");
    auto t = Tweens::Move(go->transform(), {5, 0, 0}, 1);
    t->AddOnComplete([&] { trace("complete"); });
    t->AddOnKill([&] { trace("kill"); });
    app.RunFrame(0.1f);
    Destroy(go);
    // Two frames are needed: the object still exists during the first, and the second gives the
    // runner a chance to find its target gone.
    app.RunFrame(0.1f);  // destroyed at the end of this frame
    app.RunFrame(0.1f);
    EXPECT_EQ(trace.Joined(), "kill");
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, ThrowingCallbacksAndSettersAreLoggedAndDoNotStopOthers) {
    auto t = FloatTween(1, 0.1f);
    t->AddOnComplete([] { throw std::runtime_error("boom"); });
    t->AddOnComplete([&] { trace("second"); });
    auto bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1.0f, 1);
    bad->AddOnKill([&] { trace("bad.kill"); });
    app.RunFrame(0.2f);
    EXPECT_EQ(trace.Joined(), "second,bad.kill");
    // One entry for the handler and one for the setter: the failing tween is killed at its first
    // throw, so it cannot log again on later frames.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
}

TEST_F(TweenTest, ComponentFormsWorkOnAnyTypeWithTheAccessors) {
    // These local types share only the getter and setter names with real components, which shows
    // that the tween helpers depend on those accessors and not on particular classes.
    struct FakeSprite : Component {
        Color c{1, 1, 1, 1};
        Color color() const { return c; }
        void set_color(Color v) { c = v; }
    };
    struct FakeGroup : Component {
        float a = 1;
        float alpha() const { return a; }
        void set_alpha(float v) { a = v; }
    };
    struct FakeRect : Component {
        Vector2 p;
        Vector2 anchoredPosition() const { return p; }
        void set_anchoredPosition(Vector2 v) { p = v; }
    };
    auto* go = GameObject::Create("ui");
    auto* sprite = go->AddComponent<FakeSprite>();
    auto* group = go->AddComponent<FakeGroup>();
    auto* rect = go->AddComponent<FakeRect>();
    Tweens::Fade(sprite, 0, 1)->SetEase(Ease::Linear);
    Tweens::Fade(group, 0, 1)->SetEase(Ease::Linear);
    Tweens::AnchorPosX(rect, 10.4f, 1, true)->SetEase(Ease::Linear);
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(sprite->c.a, 0.5f);
    // Fading writes a whole colour back, so the other channels have to survive the round trip.
    EXPECT_FLOAT_EQ(sprite->c.r, 1);
    EXPECT_FLOAT_EQ(group->a, 0.5f);
    EXPECT_FLOAT_EQ(rect->p.x, 5);  // snapped from 5.2
}
