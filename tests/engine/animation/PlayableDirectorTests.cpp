/*
 * Runs a one-second director through app frames and checks its clock, its play state and how often
 * it reports stopping. The fixture counts those reports in one shared counter, and the tests read
 * it after the director reaches its end, is stopped, is disabled or is destroyed. Expected times
 * are sums of the frame steps run while playing.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/animation/PlayableDirector.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

class DirectorTest : public TestSupport::AppTest {
protected:
    DirectorTest() {
        director = GameObject::Create("Intro")->AddComponent<PlayableDirector>();
        director->set_duration(1.0);
        director->stopped().Subscribe([this](PlayableDirector* d) {
            EXPECT_EQ(d, director);
            ++stops;
        });
    }
    PlayableDirector* director = nullptr;
    int stops = 0;
};

}  // namespace

TEST_F(DirectorTest, PlaysToItsEndAndStopsOnce) {
    director->Play();
    // Three steps of 0.3 reach 0.9, still inside the 1.0 duration. The fourth would reach 1.2, so
    // the director ends there and its time returns to 0.
    app.RunFrames(3, 0.3f);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_NEAR(director->time(), 0.9, 1e-6);
    // A restart here would leave the time at 0.3 after the next frame, with the director still
    // playing.
    director->Play();  // already playing: no restart
    app.RunFrame(0.3f);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(director->time(), 0);
    EXPECT_EQ(stops, 1);
    app.RunFrames(3, 0.3f);
    EXPECT_EQ(stops, 1);
}

TEST_F(DirectorTest, PauseHoldsTimeAndStopEndsEarly) {
    director->Play();
    app.RunFrame(0.25f);
    director->Pause();
    // Five steps of 0.25 add up to 1.25, enough to pass the end if paused time counted.
    app.RunFrames(5, 0.25f);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
    director->Play();  // resumes where it paused
    app.RunFrame(0.25f);
    EXPECT_NEAR(director->time(), 0.5, 1e-6);
    director->Stop();
    director->Stop();  // already stopped: nothing
    EXPECT_EQ(stops, 1);
    director->Play();  // a new play starts over
    app.RunFrame(0.25f);
    EXPECT_NEAR(director->time(), 0.25, 1e-6);
    director->Stop();
    EXPECT_EQ(stops, 2);
}

TEST_F(DirectorTest, DisablingOrDestroyingAPlayingDirectorStopsIt) {
    director->Play();
    director->set_enabled(false);
    EXPECT_EQ(stops, 1);
    director->set_enabled(true);
    director->Play();
    Destroy(director->gameObject());
    // The count is read only after a frame, so the test holds whether destruction takes effect at
    // once or later in the frame.
    app.RunFrame(0.1f);
    EXPECT_EQ(stops, 2);
}

TEST_F(DirectorTest, BadDurationsAreReportedAndTakenAsZero) {
    // NaN compares false with everything, so a plain "less than zero" check would catch only the
    // first of these values.
    for (double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        log.Clear();
        director->set_duration(bad);
        EXPECT_EQ(director->duration(), 0);
        EXPECT_TRUE(log.Contains("invalid duration"));
    }
    director->Play();
    app.RunFrame(0.01f);  // zero length: ends at its first step
    EXPECT_EQ(stops, 1);
}
