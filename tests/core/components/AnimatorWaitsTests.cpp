/*
 * Runs an Animator frame by frame on a small controller parsed from JSON and checks that the
 * promises of two animator drivers complete when the state machine has arrived, not when the
 * parameter is set. The fixture puts the Animator on an object and each test adds a driver beside
 * it, starts a wait and advances frames. A further fixture checks a component that starts and
 * stops a particle system below it along with its own enabled state.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/asyncs/Promise.h"
#include "core/components/AnimatorDrivers.h"
#include "core/components/EnableFollowers.h"
#include "engine/render/ParticleSystem.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;
using Engine::Animator;
using Engine::GameObject;

namespace {
// Hidden <-> Visible on the bool; Idle --Run--> Run --exit time 0.1 s--> Idle.
const char* kController = R"({
  "name": "Demo",
  "parameters": [{"name": "Visible", "type": "Bool"}, {"name": "Run", "type": "Trigger"}],
  "clips": {"still": {"length": 1, "loop": true}, "run": {"length": 0.1}},
  "layers": [{"name": "Base Layer", "default": "Hidden", "states": [
    {"name": "Hidden", "clip": "still", "transitions": [
      {"to": "Visible", "conditions": [{"mode": "If", "parameter": "Visible"}], "duration": 0.05},
      {"to": "Run", "conditions": [{"mode": "If", "parameter": "Run"}]}]},
    {"name": "Visible", "clip": "still", "transitions": [
      {"to": "Hidden", "conditions": [{"mode": "IfNot", "parameter": "Visible"}], "duration": 0.05}]},
    {"name": "Run", "clip": "run", "transitions": [{"to": "Hidden", "exitTime": 1}]}
  ]}]
})";

class AnimatorWaitsTest : public TestSupport::AppTest {
protected:
    AnimatorWaitsTest() {
        go = GameObject::Create("hero");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJson(nlohmann::json::parse(kController)));
    }
    // Returns how many 0.02 s frames passed before the promise completed, or -1 if the limit came
    // first. The callers' check for more than 1 therefore rejects a timeout as well as a finish in
    // the first frame.
    int FramesUntil(const Tavo::Core::Asyncs::Promise<>& p, int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            app.RunFrame(0.02f);
            if (p.IsCompleted()) return i;
        }
        return -1;
    }
    GameObject* go;
    Animator* animator;
};
}  // namespace

TEST_F(AnimatorWaitsTest, SetValueAsyncCompletesOnceInTheMatchingState) {
    auto* b = go->AddComponent<BoolAnimator>();
    // One frame up front, so the wait starts from a running state machine.
    app.RunFrame(0.02f);
    auto shown = b->SetValueAsync(true);
    EXPECT_FALSE(shown.IsCompleted());
    int frames = FramesUntil(shown);
    EXPECT_GT(frames, 1);  // the 0.05 s transition has to end first
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Visible"));
    auto hidden = b->SetValueAsync(false);
    EXPECT_GT(FramesUntil(hidden), 1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

TEST_F(AnimatorWaitsTest, RunAsyncCompletesAfterTheStateWasEnteredAndLeft) {
    auto* t = go->AddComponent<TriggerAnimator>();
    app.RunFrame(0.02f);
    auto run = t->RunAsync();
    bool sawRun = false;
    // The run clip lasts 0.1 s, about five frames, so 30 leaves ample room and still ends the loop
    // if the promise stays open.
    for (int i = 0; i < 30 && !run.IsCompleted(); ++i) {
        app.RunFrame(0.02f);
        sawRun |= animator->GetCurrentAnimatorStateInfo(0).IsName("Run");
        // Entering the state is not enough: as long as Run is current the promise has to stay
        // open.
        if (animator->GetCurrentAnimatorStateInfo(0).IsName("Run")) {
            EXPECT_FALSE(run.IsCompleted());
        }
    }
    // Without this, the check inside the loop could pass by not being reached at all.
    EXPECT_TRUE(sawRun);
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

namespace {
class ParticlesTriggerTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(ParticlesTriggerTest, PlaysOnEnableAndStopsEmittingOnDisable) {
    auto* root = GameObject::Create("root");
    auto* ps = GameObject::Create("sparkles", root->transform())->AddComponent<Engine::ParticleSystem>();
    // Switched off so that emission can come only from the trigger on the parent object.
    ps->playOnAwake = false;
    ps->rateOverTime = 100;
    auto* trigger = root->AddComponent<ParticlesTrigger>();
    // Adding the component enables it at once, so emission starts before a frame has run.
    EXPECT_TRUE(ps->isEmitting());
    app.RunFrame(0.1f);
    // At 100 particles a second, 0.1 s gives about ten. The test stops here if there are none,
    // because the later check on surviving particles would have nothing to look at.
    ASSERT_GT(ps->particleCount(), 0);
    trigger->set_enabled(false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);  // live particles finish on their own

    // Without a particle system it does nothing.
    auto* lonely = GameObject::Create("lonely")->AddComponent<ParticlesTrigger>();
    lonely->set_enabled(false);
    lonely->set_enabled(true);
}
