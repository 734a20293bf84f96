/*
 * Drives coroutines through an App whose frames are stepped by hand, and compares the order of
 * what they did. The routines write marks into a shared Trace, so one joined string shows both the
 * order and which segments did not run. StartCoroutine runs a routine up to its first wait at
 * once; after that it moves on as frames run. The Trace and the flag are passed by pointer and
 * must outlive the routines using them.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "tests/common/TestApp.h"

using namespace Engine;
using TestSupport::Trace;

namespace {

using Routines = TestSupport::AppTest;

// Coroutines are started on a component; this one adds no behaviour of its own, so the trace holds
// only the routines' marks.
class Host : public Component {};

Routine ThreeFrames(Trace* t) {
    (*t)("a");
    // Yielding nullptr waits for the next frame, which splits the routine into three segments.
    co_yield nullptr;
    (*t)("b");
    co_yield nullptr;
    (*t)("c");
}

Routine Seconds(Trace* t, float s) {
    // The mark after the wait carries the frame number, so a test can tell in which frame the time
    // ran out.
    co_yield WaitForSeconds{s};
    (*t)("after " + std::to_string(App::Current().time().frameCount));
}

Routine Until(Trace* t, bool* flag) {
    // The lambda copies the pointer, not the bool, so it sees a change the test makes between
    // frames.
    co_yield WaitUntil{[flag] { return *flag; }};
    (*t)("flag");
}

Routine OnOperation(Trace* t, std::shared_ptr<AsyncOperation> op) {
    // The coroutine keeps its own shared_ptr, so the operation lives as long as the routine waits
    // for it.
    co_yield op;
    (*t)("op done");
}

Routine Inner(Trace* t) {
    (*t)("inner1");
    co_yield nullptr;
    (*t)("inner2");
}

Routine Outer(Trace* t) {
    (*t)("outer1");
    // The inner routine starts in the same step, so inner1 is traced before StartCoroutine
    // returns.
    co_yield Inner(t);
    (*t)("outer2");
}

Routine Throws(Trace* t) {
    (*t)("before");
    co_yield nullptr;
    throw std::runtime_error("routine broke");
}

Routine EndOfFrame(Trace* t) {
    co_yield WaitForEndOfFrame{};
    (*t)("eof " + std::to_string(int(App::Current().currentPhase())));
}

TEST_F(Routines, FirstSegmentRunsAtStartThenOnceAFrame) {
    Trace& t = trace;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(ThreeFrames(&t));
    EXPECT_EQ(t.Joined(), "a");
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "a,b");
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "a,b,c");
    EXPECT_EQ(app.routineCount(), 0u);
}

TEST_F(Routines, EachWaitKind) {
    Trace& t = trace;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false;
    auto op = std::make_shared<AsyncOperation>();
    h->StartCoroutine(Seconds(&t, 0.25f));
    h->StartCoroutine(Until(&t, &flag));
    h->StartCoroutine(OnOperation(&t, op));
    h->StartCoroutine(Outer(&t));
    EXPECT_EQ(t.Joined(), "outer1,inner1");
    app.RunFrame(0.1f);  // frame 1: the outer routine goes on as soon as the inner one ends
    EXPECT_EQ(t.Joined(), "outer1,inner1,inner2,outer2");
    // Both are set between frames, so both waits end in frame 2, in the order they were started.
    // The 0.25 s wait has 0.1 s behind it after frame 1 and 0.2 s after frame 2, so it ends in
    // frame 3.
    flag = true;
    op->Complete();
    app.RunFrame(0.1f);  // frame 2
    app.RunFrame(0.1f);  // frame 3: 0.3 s elapsed
    EXPECT_EQ(t.Joined(), "outer1,inner1,inner2,outer2,flag,op done,after 3");
}

TEST_F(Routines, ScaledSecondsHoldAtTimeScaleZero) {
    Trace& t = trace;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(Seconds(&t, 0.1f));
    app.time().timeScale = 0;
    app.RunFrames(5, 0.1f);
    // At scale 0 no time counts toward the wait, but the frames are still numbered: after these
    // five, the one at scale 1 is frame 6.
    EXPECT_TRUE(t.calls.empty());
    app.time().timeScale = 1;
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "after 6");
}

TEST_F(Routines, EndOfFrameWaitRunsAfterRender) {
    Trace& t = trace;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    // The wait ends within the very next frame run, and the mark records the phase it resumed in.
    h->StartCoroutine(EndOfFrame(&t));
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "eof " + std::to_string(int(FramePhase::EndOfFrame)));
}

TEST_F(Routines, StopsWhenItsObjectIsDestroyed) {
    Trace& t = trace;
    auto* g = GameObject::Create("h");
    auto* h = g->AddComponent<Host>();
    h->StartCoroutine(ThreeFrames(&t));
    // Destroy is only a request here: b still comes in the next frame, while c, due one frame
    // later, does not.
    Destroy(g);
    app.RunFrame(0.1f);  // the routine still steps in the frame of the request
    app.RunFrame(0.1f);
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "a,b");
    EXPECT_EQ(app.routineCount(), 0u);
}

TEST_F(Routines, StopCoroutineAndExceptionEndTheRoutine) {
    Trace& t = trace;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto handle = h->StartCoroutine(ThreeFrames(&t));
    h->StopCoroutine(handle);
    h->StartCoroutine(Throws(&t));
    // The stopped routine leaves only its a. The other throws in the first of these frames; the
    // exception is logged once instead of reaching the test, and the remaining frames still run.
    app.RunFrames(3, 0.1f);
    EXPECT_EQ(t.Joined(), "a,before");
    EXPECT_EQ(log.Lines(LogLevel::Exception).size(), 1u);
    EXPECT_TRUE(log.Contains("routine broke"));
}

TEST(AsyncOperation, SubscribingAfterCompletionCallsAtOnce) {
    auto op = std::make_shared<AsyncOperation>();
    int calls = 0;
    op->OnCompleted([&](AsyncOperation&) { ++calls; });
    op->SetProgress(0.5f);
    EXPECT_FALSE(op->isDone());
    op->Complete();
    // Completing again does nothing, so the subscriber is called once.
    op->Complete();
    EXPECT_EQ(calls, 1);
    op->OnCompleted([&](AsyncOperation&) { ++calls; });
    EXPECT_EQ(calls, 2);
    // Complete takes progress to 1, whatever SetProgress gave last.
    EXPECT_EQ(op->progress(), 1.0f);
}

}  // namespace
