/*
 * Exercises the planner, which advances chains of asynchronous steps once per frame, and the
 * states those steps wait for: timers, frame routines, tweens, sounds, operations and tasks. A
 * test builds a chain whose actions write to a trace, runs frames and compares the text. Creating
 * a chain only queues it; its steps start in the next pass. Terminating one marks it, and the pass
 * after that removes it and raises its completion event. Routines awaiting a chain are resumed in
 * the posted work of the same frame, after the pass.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/Planner.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/app/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TestApp.h"
#include "tests/core/asyncs/RoutineFramesFixture.h"

using namespace Tavo::Core::Asyncs;
using TestSupport::Trace;

namespace {

class PlannerTest : public TestSupport::RoutineFramesTest<> {
protected:
    // The action holds a pointer to the fixture, so it must not run after the test has ended. The
    // text is copied.
    std::function<void()> Record(std::string s) {
        return [this, s] { trace(s); };
    }
    // Runs frames until `done` or the limit; returns the frame count then.
    uint64_t FramesUntil(const std::function<bool()>& done, int max = 300) {
        // Reaching the limit is not an error here. The caller's comparison of the frame count has
        // to catch it.
        for (int i = 0; i < max && !done(); ++i) app.RunFrame(1.0f / 60);
        return Engine::Time::frameCount();
    }
};

// The state is passed by value, so the suspended routine keeps it alive even after the planner has
// dropped it.
Promise<> AwaitState(std::shared_ptr<AsyncState> state, Trace* t, std::string name) {
    co_await state;
    (*t)(name);
}

Engine::Routine YieldThrice() {
    co_yield nullptr;
    co_yield nullptr;
    co_yield nullptr;
}

}  // namespace

TEST_F(PlannerTest, PlannerIsAHiddenPersistentObjectAndStartsCleanPerApp) {
    auto chain = Planner::Chain();
    auto* planner = app.FindObjectOfType<PlannerComponent>();
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(planner->gameObject()->name(), "AsyncPlanner");
    EXPECT_EQ(planner->gameObject()->scene(), &app.persistentScene());
    // A chain is registered when it is created, before a frame has run, and it belongs to the Game
    // layer unless told otherwise.
    EXPECT_EQ(Planner::Context().chains().size(), 1u);
    EXPECT_EQ(chain.layer(), AsyncLayer::Game);
}

TEST_F(PlannerTest, ActionStepsRunInOnePass) {
    bool finished = false;
    // Neither action has anything to wait for, so one pass walks through both steps and also
    // completes the chain.
    auto chain = Planner::Chain().AddAction(Record("a")).AddAction(Record("b"));
    chain->onComplete.Subscribe([&] { finished = true; });
    Frames(1);
    EXPECT_EQ(trace.Joined(), "a,b");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(Planner::Context().chains().empty());
}

TEST_F(PlannerTest, ChainHandleStaysReadableAfterThePlannerLetsGo) {
    // The planner drops a finished chain in its pass; the handle keeps it alive and complete.
    auto chain = Planner::Chain().AddAction(Record("a"));
    Frames(3);
    EXPECT_TRUE(Planner::Context().chains().empty());
    EXPECT_TRUE(chain.isComplete());
    EXPECT_TRUE(chain->isComplete());
    // One owner is left, the handle itself, which shows that the planner keeps no reference.
    EXPECT_EQ(chain.shared().use_count(), 1);

    // A handle without a chain reads as complete and can be terminated without effect, but adding
    // a step or reaching through it throws.
    AsyncChainHandle empty;
    EXPECT_TRUE(empty.isComplete());
    EXPECT_THROW(empty.AddAction(Record("never")), Tavo::InvalidOperationException);
    EXPECT_THROW((void)empty->id, Tavo::InvalidOperationException);
    EXPECT_NO_THROW(empty.Terminate());
}

TEST_F(PlannerTest, JoinedCommandsRunSideBySide) {
    // A joined command shares the step of the one before it, and the step lasts as long as the
    // slower of the two: 2 s, where two steps in a row would need 3 s.
    Planner::Chain().AddTimeout(1).JoinTimeout(2).AddAction(Record("a"));
    uint64_t frame = FramesUntil([&] { return !trace.calls.empty(); });
    // FromTimer counts frame deltas: 2 s at 1/60 s per frame runs out at frame 120 (float sums).
    EXPECT_GE(frame, 119u);
    EXPECT_LE(frame, 121u);
}

TEST_F(PlannerTest, ChainCreatedDuringAPassRunsInThatPass) {
    // The inner chain is added while the planner is walking its list, and the walk still reaches
    // it. The list may therefore grow during a pass.
    Planner::Chain().AddAction([this] {
        trace("outer");
        Planner::Chain().AddAction(Record("inner"));
    });
    Frames(1);
    EXPECT_EQ(trace.Joined(), "outer,inner");
}

TEST_F(PlannerTest, ChainWithNoStepsCompletesAtItsFirstPass) {
    int completes = 0;
    Planner::Chain()->onComplete.Subscribe([&] { ++completes; });
    // The second frame makes sure that the completion is not raised again.
    Frames(2);
    EXPECT_EQ(completes, 1);
}

TEST_F(PlannerTest, PausedCutSceneHoldsItsTimers) {
    auto chain = Planner::Chain().AsCutScene().AddTimeout(0.1f).AddAction(Record("done"));
    (void)chain;
    Planner::PauseCutScene();
    EXPECT_TRUE(Planner::IsCutScenePause());
    // Thirty frames are 0.5 s, five times the timeout, so a timer that ran on during the pause
    // would show.
    Frames(30);
    EXPECT_EQ(trace.Joined(), "");
    Planner::ResumeCutScene();
    // The timer needs 0.1 s, or six frames; the seventh leaves room for float sums.
    Frames(7);
    EXPECT_EQ(trace.Joined(), "done");
}

TEST_F(PlannerTest, TerminateAllSparesLoadingChains) {
    auto game = Planner::Chain().AddNever();
    auto cut = Planner::Chain().AsCutScene().AddNever();
    auto loading = Planner::Chain().SetLoadingLayer().AddTimeout(0.5f).AddAction(Record("loading done"));
    auto r = AwaitState(game.shared(), &trace, "game awaiter resumed");
    (void)cut;
    (void)loading;
    Frames(1);
    // This marks the game and cut scene chains and passes over the loading layer.
    Planner::TerminateAll();
    EXPECT_EQ(Planner::Context().chains().size(), 3u);  // they finish at their next pass
    Frames(1);  // the pass finishes them; the awaiter resumes in that frame's posted work
    EXPECT_EQ(Planner::Context().chains().size(), 1u);
    EXPECT_EQ(trace.Joined(), "game awaiter resumed");
    // The loading chain needs 0.5 s, or 30 frames, and has 32 by now, so its timer was not
    // disturbed by the termination.
    Frames(30);
    EXPECT_EQ(trace.Joined(), "game awaiter resumed,loading done");
}

TEST_F(PlannerTest, ThrowingActionEndsTheChainWithTheLogLines) {
    int completes = 0;
    auto chain = Planner::Chain()
                     .WithId("intro")
                     .AddAction([] { throw std::runtime_error("action broke"); })
                     .AddAction(Record("never"));
    chain->onComplete.Subscribe([&] { ++completes; });
    Planner::Chain().AddAction([] { throw std::runtime_error("x"); });
    Frames(2);
    EXPECT_EQ(trace.Joined(), "");
    // A failed chain still completes, exactly once, so whoever listens for its end is not left
    // waiting.
    EXPECT_EQ(completes, 1);
    auto errors = log.Lines(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("action broke"), std::string::npos);
    auto infos = log.Lines(Engine::LogLevel::Info);
    ASSERT_EQ(infos.size(), 2u);
    // The text is compared to the letter. The quotes hold the chain's id and stay empty when it
    // was given none.
    EXPECT_EQ(infos[0], "Cain 'intro' finished terminated with exception");
    EXPECT_EQ(infos[1], "Cain '' finished terminated with exception");
}

TEST_F(PlannerTest, InvokeOnTerminateActionRunsWhenTheChainIsTerminated) {
    auto chain = Planner::Chain()
                     .AddNever()
                     .AddAction(Record("plain"))
                     .AddAction(std::function<void(std::string)>([this](std::string s) { trace(s); }),
                                std::string("on terminate"), CommandAttributes::InvokeOnTerminate)
                     .AddAction([] { throw std::runtime_error("bad terminate action"); },
                                CommandAttributes::InvokeOnTerminate);
    // The first step never ends, so none of the actions behind it has run when the chain is
    // terminated.
    Frames(1);
    // Terminating goes through the remaining steps inside the call: the plain action is skipped
    // and the flagged ones run. The one that throws is logged, and its exception does not reach
    // the caller. The chain itself leaves the list at the next pass.
    chain.Terminate();
    EXPECT_EQ(trace.Joined(), "on terminate");
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error).size(), 1u);
    Frames(1);
    EXPECT_TRUE(Planner::Context().chains().empty());
}

TEST_F(PlannerTest, ActionCallingTerminateAllStopsItsOwnChain) {
    int completes = 0;
    auto other = Planner::Chain().AddNever();
    // The joined state never completes and so holds the first step open. Only the termination can
    // end this chain, and that takes effect one pass after the action asked for it.
    auto self = Planner::Chain()
                    .AddAction([] { Planner::TerminateAll(); })
                    .JoinState(AsyncState::Never())
                    .AddAction(Record("later step"));
    self->onComplete.Subscribe([&] { ++completes; });
    (void)other;
    Frames(1);
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_TRUE(Planner::Context().chains().empty());
}

TEST_F(PlannerTest, CutSceneStartAndFinishEventsFireOnce) {
    int starts = 0, finishes = 0;
    Planner::OnStartCutScene().Subscribe([&] { ++starts; });
    Planner::OnFinishCutScene().Subscribe([&] { ++finishes; });
    Planner::Chain().AddTimeout(0.02f).AsCutScene();
    Planner::Chain().AddTimeout(0.2f).AsCutScene();
    // The event is raised when the first chain becomes a cut scene, before any frame; the second
    // one joins a cut scene that is already running.
    EXPECT_EQ(starts, 1);
    // After three frames, 0.05 s, the 0.02 s chain is over but the 0.2 s one still runs, so the
    // cut scene goes on. Twelve more frames make 0.25 s and end both.
    Frames(3);
    EXPECT_EQ(finishes, 0);
    Frames(12);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
}

TEST_F(PlannerTest, FuncNoneAndStateCommands) {
    // A function that gives no state waits for one empty chain of its own.
    Planner::Chain()
        .AddFunc(std::function<std::shared_ptr<AsyncState>()>([] { return nullptr; }))
        .AddAction(Record("after none"));
    // This chain is already queued with the planner and runs by itself; the outer chain only waits
    // for it. Its 0.05 s are three frames.
    auto inner = Planner::Timeout(0.05f).shared();
    Planner::Chain().AddChain(inner).AddAction(Record("after inner chain"));
    Frames(1);
    EXPECT_EQ(trace.Joined(), "");
    // The empty chain made by the function needs a pass of its own to complete, so the action
    // cannot follow in the first frame.
    Frames(1);
    EXPECT_EQ(trace.Joined(), "after none");
    Frames(4);
    EXPECT_EQ(trace.Joined(), "after none,after inner chain");
}

// Async states, driven by chains.
TEST_F(PlannerTest, TimerStateCountsScaledFrameTime) {
    Planner::Chain().AddTimeout(0.5f).AddAction(Record("timer"));
    Engine::Time::set_timeScale(0);
    // Sixty frames would be a full second, twice the timeout, if the timer ignored the time scale.
    Frames(60);
    EXPECT_EQ(trace.Joined(), "");
    Engine::Time::set_timeScale(1);
    uint64_t start = Engine::Time::frameCount();
    uint64_t end = FramesUntil([&] { return !trace.calls.empty(); });
    // 0.5 s at 60 frames a second is 30 frames, and float sums may cost one more.
    EXPECT_GE(end - start, 30u);
    EXPECT_LE(end - start, 31u);
}

TEST_F(PlannerTest, FrameRoutineStates) {
    struct Case {
        const char* name;
        std::function<void(AsyncChain&)> add;
        // The number of frames from creating the chain to its action.
        uint64_t completesAtUpdate;
    };
    // Three yields take a fourth step to reach the routine's end. Waiting for the end of the frame
    // is noticed in the following pass, and an operation that is already done holds nothing up.
    const Case cases[] = {
        {"three yields", [](AsyncChain& c) { c.AddFrameRoutine(YieldThrice()); }, 4},
        {"end of frame", [](AsyncChain& c) { c.AddFrameRoutine(Engine::WaitForEndOfFrame{}); }, 2},
        {"done operation",
         [](AsyncChain& c) {
             auto op = std::make_shared<Engine::AsyncOperation>();
             op->Complete();
             c.AddFrameRoutine(op);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        auto chain = Planner::Chain();
        c.add(*chain);
        chain.AddAction(Record("done"));
        uint64_t start = Engine::Time::frameCount();
        // The limit of ten lets a case that never completes fail in the comparison instead of
        // running on.
        uint64_t end = FramesUntil([&] { return !trace.calls.empty(); }, 10);
        EXPECT_EQ(end - start, c.completesAtUpdate);
    }
}

TEST_F(PlannerTest, TweenStateCompletesWhenTheTweenStopsPlaying) {
    float value = 0;
    auto tween = Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
    auto state = std::make_shared<Internal::AsyncStateTween>(tween);
    EXPECT_FALSE(tween->IsPlaying());  // paused until the state starts
    Planner::Chain().AddState(state).AddAction(Record("tween state done"));
    Frames(2);
    EXPECT_TRUE(tween->IsPlaying());
    // The tween is far from its end. The state only looks at whether it still plays, so a killed
    // tween completes it like a finished one.
    tween->Kill();
    Frames(1);
    EXPECT_EQ(trace.Joined(), "tween state done");
}

TEST_F(PlannerTest, AwaitingStates) {
    // Already complete: goes on at once.
    auto done = AsyncState::Empty();
    done->set_isComplete(true);
    auto r0 = AwaitState(done, &trace, "at once");
    EXPECT_EQ(trace.Joined(), "at once");

    // A chain terminated by other code: the waiter resumes after the pass that finishes it.
    trace.Clear();
    auto chain = Planner::Chain().AddNever();
    auto r1 = AwaitState(chain.shared(), &trace, "resumed");
    Frames(1);
    chain.Terminate();
    EXPECT_EQ(trace.Joined(), "");
    Frames(1);  // finished in this pass, resumed in the frame's posted work
    EXPECT_EQ(trace.Joined(), "resumed");

    // The waiting routine terminated first: the chain is terminated, the routine never resumes.
    trace.Clear();
    int terminated = 0;
    auto never = std::make_shared<Internal::AsyncStateNever>();
    // The flagged action shows that the chain was really terminated and not merely dropped.
    auto c2 = Planner::Chain().AddState(never).AddAction(Record("terminated action"),
                                                         CommandAttributes::InvokeOnTerminate);
    auto r2 = AwaitState(c2.shared(), &trace, "never");
    c2->onComplete.Subscribe([&] { ++terminated; });
    Frames(1);
    // Ending the waiting routine passes the termination on to the chain it awaits.
    r2.Terminate();
    Frames(3);
    EXPECT_EQ(trace.Joined(), "terminated action");
    EXPECT_EQ(terminated, 1);

    // A completed state turns into a routine that ends at its first step.
    auto routine = done->ToFrameRoutine();
    EXPECT_FALSE(routine.MoveNext());
}

TEST_F(PlannerTest, CompletedStateIsNotFiredTwice) {
    // A state awaited by a routine completes it once, even when it raises both events.
    auto state = AsyncState::Never();
    auto r = AwaitState(state, &trace, "resumed once");
    // The first report settles the awaiting routine and the later two find nothing to resume.
    state->ReportComplete();
    state->ReportTerminate();
    state->ReportComplete();
    Frames(1);
    EXPECT_EQ(trace.Joined(), "resumed once");
}

namespace {
class AudioPlannerTest : public PlannerTest {
protected:
    AudioPlannerTest() {
        // The null backend lets the sounds play without an audio device.
        Engine::AudioSystem::Current().SetBackend(std::make_unique<Engine::NullAudioBackend>());
        source = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
    }
    Engine::AudioSource* source;
};
}  // namespace

TEST_F(AudioPlannerTest, PlayOneShotAsyncCompletesWhenTheSoundHasStopped) {
    auto clip = Engine::AudioClip::Tone("tone", 440, 0.2f, 0.5f, 8000);
    auto r = AwaitState(AudioExtensions::PlayOneShotAsync(source, clip, 0.5f), &trace, "sound ended");
    EXPECT_FALSE(source->isPlaying());  // the chain's step starts at the next pass
    Frames(6);                          // 0.1 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(trace.Joined(), "");
    // Fourteen frames in all are about 0.23 s, past the end of the 0.2 s clip.
    Frames(8);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(trace.Joined(), "sound ended");
}

TEST_F(AudioPlannerTest, TerminatingTheWaiterStopsTheSound) {
    // The clip lasts 2 s, so silence after two frames can only come from the termination.
    auto clip = Engine::AudioClip::Tone("tone", 440, 2.0f, 0.5f, 8000);
    auto r = AwaitState(AudioExtensions::PlayOneShotAsync(source, clip), &trace, "never");
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    r.Terminate();  // terminates the chain, which stops the sound
    // The sound stops within the call, with no pass in between.
    EXPECT_FALSE(source->isPlaying());
    Frames(2);
    EXPECT_EQ(trace.Joined(), "");
}

TEST_F(AudioPlannerTest, SourceDestroyedCompletesTheStateAtItsNextUpdate) {
    auto clip = Engine::AudioClip::Tone("tone", 440, 2.0f, 0.5f, 8000);
    auto r = AwaitState(AudioExtensions::PlayOneShotAsync(source, clip), &trace, "ended");
    Frames(1);
    // A destroyed source can no longer report that its sound ended, so the state completes and the
    // waiter goes on.
    Engine::Destroy(source->gameObject());
    Frames(2);
    EXPECT_EQ(trace.Joined(), "ended");
}

TEST_F(PlannerTest, AwaitOperationAndTaskStates) {
    // An await callback polled once a pass until it marks itself complete.
    int polls = 0;
    // The callback stores the result of the comparison, so the state completes on the third poll,
    // in the third frame.
    Planner::Chain()
        .AddAwait([&](AsyncStateInfo& info) { info.IsComplete = ++polls == 3; })
        .AddAction(Record("await done"));
    // An engine operation, made at the step's start.
    auto op = std::make_shared<Engine::AsyncOperation>();
    int made = 0;
    Planner::Chain()
        .AddAsyncOperation([&] {
            // The function is called once, although the step is polled over several passes.
            ++made;
            return op;
        })
        .AddAction(Record("operation done"));
    // A task: a failed task completes the state too, its failure goes no further.
    Engine::TaskCompletionSource<int> task;
    // The task is also requested through a function, so it is fetched when the step starts and not
    // while the chain is being built.
    Planner::Chain()
        .AddTask(std::function<Engine::Task<int>()>([&] { return task.GetTask(); }))
        .AddAction(Record("task done"));
    Frames(2);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(trace.Joined(), "");
    Frames(1);
    EXPECT_EQ(trace.Joined(), "await done");
    op->Complete();
    task.SetException(std::make_exception_ptr(std::runtime_error("task failed")));
    Frames(1);
    EXPECT_EQ(trace.Joined(), "await done,operation done,task done");
    // The failure is not logged either, so a step that must react to it has to look at the task
    // itself.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);

    // Termination marks an await state's info and lets the callback see it.
    bool sawTerminated = false;
    auto await = AsyncState::FromAwait([&](AsyncStateInfo& info) { sawTerminated = info.IsTerminated; });
    // The state is driven by hand, without a chain. This first update polls with the flag still
    // clear, so only what follows the termination can set the variable to true.
    await->Update();
    await->Terminate();
    await->Update();
    EXPECT_TRUE(sawTerminated);
}
