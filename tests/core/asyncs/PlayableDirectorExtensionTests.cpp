/*
 * Checks that a routine awaiting PlayAsync starts its director at once and goes on when playback
 * ends, whether by running out, by Stop or by destruction of the object. PlayThen records a name
 * once its wait is over, so an empty trace means it is still waiting.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/asyncs/PlayableDirectorExtension.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

Promise<> PlayThen(Engine::PlayableDirector* director, Trace* t, std::string name) {
    co_await PlayableDirectorExtension::PlayAsync(director);
    (*t)(name);
}

class PlayAsyncTest : public TestSupport::RoutineFramesTest<TestSupport::Reclaim::Frame> {
protected:
    PlayAsyncTest() {
        director = Engine::GameObject::Create("Cutscene")->AddComponent<Engine::PlayableDirector>();
        director->set_duration(0.5);
    }
    Engine::PlayableDirector* director = nullptr;
};

}  // namespace

TEST_F(PlayAsyncTest, StartsTheDirectorAndResumesWhenItStops) {
    auto p = PlayThen(director, &trace, "done");
    EXPECT_TRUE(director->isPlaying());
    // Two frames of 0.2 s reach 0.4 s, short of the 0.5 s duration; the third reaches 0.6 s and
    // ends playback.
    app.RunFrames(2, 0.2f);
    EXPECT_EQ(trace.Joined(), "");
    app.RunFrame(0.2f);
    EXPECT_EQ(trace.Joined(), "done");
    EXPECT_TRUE(p.IsCompleted());

    // The old handler stays subscribed; the next play's stop resumes only the new waiter.
    trace.Clear();
    auto q = PlayThen(director, &trace, "again");
    director->Stop();
    EXPECT_EQ(trace.Joined(), "again");
}

TEST_F(PlayAsyncTest, DestroyingThePlayingDirectorEndsTheWait) {
    auto p = PlayThen(director, &trace, "done");
    Engine::Destroy(director->gameObject());
    app.RunFrame(0.01f);
    EXPECT_EQ(trace.Joined(), "done");
}

TEST_F(PlayAsyncTest, ANullDirectorFailsThePromise) {
    auto p = PlayableDirectorExtension::PlayAsync(nullptr);
    // The call itself does not throw: the promise carries the failure, and the exception comes out
    // only at GetResult.
    ASSERT_TRUE(p.IsCompleted());
    EXPECT_THROW(p.GetAwaiter()->GetResult(), std::invalid_argument);
}
