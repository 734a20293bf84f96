/*
 * Tests the animator by stepping the app with chosen frame times and reading its state, its curves
 * and the calls it makes. Most tests share one controller loaded from JSON, with a trigger leading
 * from Idle to Run, a timed blend back, and a state inside a sub-machine reached from any state.
 * State behaviours write entries and exits to a trace, and a component collects clip events. Other
 * tests build small controllers in code, and the last one feeds in faulty JSON.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

// Runner: Idle --Run trigger--> Run --exit time 1, 0.1 s--> Idle. Run moves child "Body" in x
// and raises "Step" at 0.25 s.
const char* kRunner = R"({
  "name": "Runner",
  "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Visible", "type": "Bool"},
                 {"name": "Index", "type": "Int", "default": 0}],
  "clips": {
    "run": {"length": 0.5, "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [0.5, 10]]}],
            "events": [{"time": 0.25, "function": "Step", "int": 7}]},
    "idle": {"length": 1, "loop": true, "curves": [{"property": "localScale.y", "keys": [[0, 1], [1, 1]]}]}
  },
  "layers": [{"name": "Base Layer", "default": "Idle", "states": [
    {"name": "Idle", "clip": "idle", "behaviours": ["Recorder"],
     "transitions": [{"to": "Run", "conditions": [{"mode": "If", "parameter": "Run"}]}]},
    {"name": "Run", "clip": "run", "behaviours": ["Recorder"],
     "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]},
    {"name": "Hidden", "subMachine": "Sub", "behaviours": ["Recorder"]}
  ], "anyState": [{"to": "Hidden", "conditions": [{"mode": "Equals", "parameter": "Index", "threshold": 2}]}]}]
})";

// The factory creates recorders without arguments, so they reach the running test's trace through
// this pointer, which the fixture sets and clears.
TestSupport::Trace* g_trace = nullptr;

struct Recorder : StateMachineBehaviour {
    static std::string Name(const AnimatorStateInfo& i) {
        for (auto* n : {"Idle", "Run", "Hidden"})
            if (i.IsName(n)) return n;
        return "?";
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& i, int) override { (*g_trace)("enter " + Name(i)); }
    void OnStateExit(Animator&, const AnimatorStateInfo& i, int) override { (*g_trace)("exit " + Name(i)); }
};

// Keeps the integer of each "Step" event it receives, so the size of the list shows how often the
// event fired.
struct StepListener : Component, AnimationEventReceiver {
    std::vector<int> steps;
    StepListener() {
        AddAnimationEventHandler("Step",
                                 [this](const AnimationEvent& e) { steps.push_back(e.intParameter); });
    }
};

class AnimatorTest : public TestSupport::AppTest {
protected:
    AnimatorTest() {
        g_trace = &trace;
        // Must come before FromJson, which rejects a controller naming an unregistered behaviour.
        AnimatorController::RegisterBehaviour("Recorder", [] { return std::make_unique<Recorder>(); });
        go = GameObject::Create("Hero");
        // The name must be "Body", because the run clip's curve finds its target by that path
        // below the animator's object.
        body = GameObject::Create("Body", go->transform());
        listener = go->AddComponent<StepListener>();
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(nlohmann::json::parse(kRunner)));
    }
    ~AnimatorTest() override { g_trace = nullptr; }
    // During a timed transition this still names the source state, as the transition test shows.
    bool In(const char* state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

    GameObject* go;
    GameObject* body;
    StepListener* listener;
    Animator* animator;
};

}  // namespace

TEST_F(AnimatorTest, HashesMatchByShortNameAndFullPath) {
    app.RunFrame(0.1f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    // The second string is put together at run time, so equal hashes mean that the text is hashed,
    // not its address.
    EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash(std::string("Id") + "le"));
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
    // Index 2 fires the any-state transition. Hidden lies in a sub-machine, whose name becomes
    // part of the full path.
    animator->SetInteger("Index", 2);
    app.RunFrame(0.1f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
              Animator::StringToHash("Base Layer.Sub.Hidden"));
}

TEST_F(AnimatorTest, TriggerThenExitTimeTransitionWithDurationAndStateOrder) {
    app.RunFrame(0.1f);
    EXPECT_TRUE(In("Idle"));
    animator->SetTrigger("Run");
    // 0.125 has an exact binary form, so four steps add up to exactly 0.5 s, the length of the run
    // clip, and normalized time reaches 1 without rounding error.
    app.RunFrame(0.125f);
    EXPECT_TRUE(In("Run"));
    EXPECT_FALSE(animator->GetBool("Run"));  // the transition used the trigger up
    app.RunFrames(3, 0.125f);                // 0.375 s into Run
    EXPECT_FALSE(animator->IsInTransition(0));
    app.RunFrame(0.125f);  // normalized time reaches 1: the 0.1 s transition starts
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Run"));  // the source stays current until the transition ends
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    // One step of 0.125 s is longer than the 0.1 s blend, so a single frame ends it.
    app.RunFrame(0.125f);
    EXPECT_TRUE(In("Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(trace.Joined(), "enter Idle,enter Run,exit Idle,enter Idle,exit Run");
}

TEST_F(AnimatorTest, PlayTakesEffectInTheSameFramesEvaluation) {
    app.RunFrame(0.1f);
    bool sawRunInLateUpdate = false;
    // Reads the state in LateUpdate, which shows that the animator was evaluated earlier in the
    // same frame.
    struct Probe : Component {
        Animator* a;
        bool* saw;
        void LateUpdate() override { *saw = a->GetCurrentAnimatorStateInfo(0).IsName("Run"); }
    };
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    probe->a = animator;
    probe->saw = &sawRunInLateUpdate;
    // Gives the probe one frame with Idle playing, so the flag is still false when Play is called.
    app.RunFrame(0.1f);
    trace.Clear();
    animator->Play("Run", 0, 0.5f);
    EXPECT_TRUE(In("Idle"));  // not before the evaluation
    app.RunFrame(0.1f);
    EXPECT_TRUE(sawRunInLateUpdate);
    // Starting at 0.5, a frame of 0.1 s in a clip of 0.5 s adds 0.2 and gives 0.7. That is 0.35 s
    // into the curve, which rises to 10 over 0.5 s, so x is 7.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-5f);
    EXPECT_NEAR(body->transform()->localPosition().x, 7, 1e-4f);  // curve on the child
    // Play reports the exit before the entry, the reverse of the order in a transition.
    EXPECT_EQ(trace.Joined(), "exit Idle,enter Run");
    animator->Play("Nope");
    // The name is checked in the call itself: the message is there before another frame runs.
    EXPECT_TRUE(log.Contains("state 'Nope' could not be found"));
}

TEST_F(AnimatorTest, ClipEventsCallNamedHandlersOncePerPass) {
    app.RunFrame(0.1f);
    animator->SetTrigger("Run");
    // The first frame enters Run, and the later ones pass 0.25 s once before the clip ends.
    app.RunFrames(6, 0.1f);
    EXPECT_EQ(listener->steps, std::vector<int>{7});
    // Added between the two passes, so it gets only the second event while the first listener ends
    // up with two.
    go->AddComponent<StepListener>();  // a second receiver on the object also gets it
    animator->Play("Run");
    app.RunFrames(4, 0.1f);
    EXPECT_EQ(listener->steps, (std::vector<int>{7, 7}));
    EXPECT_EQ(go->GetComponents<StepListener>()[1]->steps, std::vector<int>{7});
}

TEST_F(AnimatorTest, LoopingClipEventsFireEveryLoopAndUnknownNamesWarnOnce) {
    auto ctl = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 0.5f;
    clip->loop = true;
    // "Tick" has a handler and "Nobody" has none. Both events come round again with each loop, so
    // a warning per event would show up as more than one line.
    clip->events = {{0.0f, "Tick", "", 0, 0}, {0.25f, "Nobody", "", 0, 0}};
    AnimatorLayer layer;
    layer.states.push_back({});
    // No default state is named, so the layer has to start with its only one.
    layer.states[0].name = "Loop";
    layer.states[0].clip = clip;
    ctl->layers.push_back(layer);
    int ticks = 0;
    struct Ticker : Component, AnimationEventReceiver {
        int* n;
        explicit Ticker(int* c) : n(c) {
            AddAnimationEventHandler("Tick", [this](const AnimationEvent&) { ++*n; });
        }
    };
    auto* g = GameObject::Create("loop");
    g->AddComponent<Ticker>(&ticks);
    auto* a = g->AddComponent<Animator>();
    a->set_runtimeAnimatorController(ctl);
    app.RunFrames(10, 0.125f);  // 1.25 s: ticks at 0, 0.5, 1.0
    EXPECT_EQ(ticks, 3);
    size_t warnings = 0;
    // Adds 1 for each warning line that contains the name, since the comparison converts to 0 or
    // 1.
    for (auto& l : log.Lines(LogLevel::Warning)) warnings += l.find("'Nobody'") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(AnimatorTest, DisabledAnimatorOrInactiveObjectDoesNotEvaluateAndResets) {
    app.RunFrame(0.1f);
    animator->SetTrigger("Run");
    animator->set_enabled(false);  // resets parameters and states
    app.RunFrame(0.1f);
    // After the reset no state is current, so the info is marked invalid until the next
    // evaluation.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).valid);
    animator->set_enabled(true);
    app.RunFrame(0.1f);
    // Idle and not Run: the trigger set before disabling was lost in the reset.
    EXPECT_TRUE(In("Idle"));
    go->SetActive(false);
    animator->keepAnimatorStateOnDisable = true;
    float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    app.RunFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    animator->Update(0.25f);  // by hand it still evaluates
    // The idle clip is 1 s long, so 0.25 s adds 0.25 to the normalized time.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 0.25f);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndActiveCurvesToggleObjects) {
    auto ctl = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>();
    clip->length = 1;
    // An "active" curve switches the whole child object: 1 up to 0.5 s, 0 from 0.51 s on.
    clip->curves.push_back({"Child", "active", {{{0, 1}, {0.5f, 1}, {0.51f, 0}}}});
    AnimatorLayer layer;
    layer.states.push_back({});
    layer.states[0].name = "Blink";
    layer.states[0].clip = clip;
    ctl->layers.push_back(layer);
    auto* g = GameObject::Create("blink");
    auto* child = GameObject::Create("Child", g->transform());
    auto* a = g->AddComponent<Animator>();
    a->set_runtimeAnimatorController(ctl);
    a->set_speed(2);
    // At speed 2, 0.2 s becomes 0.4 s of clip time, where the curve is still 1. The next 0.1 s
    // takes it to 0.6 s, past the drop, so the steps avoid the short slope between the keys.
    app.RunFrame(0.2f);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);
    app.RunFrame(0.1f);
    EXPECT_FALSE(child->activeSelf());
}

TEST(AnimatorController, BadJsonFailsWithTheReason) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text is well-formed JSON with one mistake in it, so the error comes from building the
    // controller and not from parsing. In the last case the key "name" is misspelled.
    const Case cases[] = {
        {R"({"name":"c","layers":[]})", "has no layer"},
        {R"({"name":"c","layers":[{"states":[{"name":"A","transitions":[{"to":"B"}]}]}]})",
         "missing state 'B'"},
        {R"({"name":"c","layers":[{"states":[{"name":"A","transitions":[{"to":"A","conditions":[{"parameter":"p"}]}]}]}]})",
         "missing parameter 'p'"},
        {R"({"name":"c","layers":[{"states":[{"name":"A","clip":"x"}]}]})", "missing clip 'x'"},
        {R"({"name":"c","parameters":[{"name":"p","type":"Str"}],"layers":[{"states":[{"name":"A"}]}]})",
         "'Str'"},
        {R"({"name":"c","layers":[{"states":[{"name":"A","behaviours":["Ghost"]}]}]})",
         "'Ghost' is not registered"},
        {R"({"name":"c","layers":[{"states":[{"nome":"A"}]}]})", "bad JSON"},
    };
    for (const auto& c : cases) {
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const std::runtime_error& e) {
            // Only runtime_error is caught, and the JSON library's own exceptions do not derive
            // from it, so FromJson has to turn them into its own error. That error must give the
            // reason and the controller's name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("AnimatorController 'c'"), std::string::npos) << e.what();
        }
    }
}
