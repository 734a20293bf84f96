/*
 * Checks a camera fit that derives the orthographic size from the aspect ratio, two small
 * rendering helpers, and a family of components that drive an Animator's parameters, states, speed
 * or enabled flag. The driver tests share a fixture with one Animator whose states have no
 * transitions, so parameters and the current state can be checked apart from each other. Events
 * raised by the drivers are collected in trace and compared as one joined string.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/components/AnimatorDrivers.h"
#include "core/components/WorldOrthoCameraScale.h"
#include "core/extensions/RenderExtensions.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;
using Engine::Animator;
using Engine::GameObject;

namespace {
class CameraFitTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(CameraFitTest, SizesAtTheReferenceAspectsAndBeyond) {
    auto* go = GameObject::Create("camera");
    auto* camera = go->AddComponent<Engine::Camera>();
    go->AddComponent<WorldOrthoCameraScale>();
    // The size falls linearly from 10.24 at 4:3 to 7.68 at 16:9 and is held at the nearer end
    // outside that span, as 1.0 and 2.0 show. For 1.5 the fraction is (1.5 - 1.3333) / 0.4444 =
    // 0.375, which gives 10.24 - 0.375 * 2.56 = 9.28. The last case is the midpoint.
    struct Case {
        float aspect, size;
    } cases[] = {{4.0f / 3, 10.24f}, {1.5f, 9.28f},  {16.0f / 9, 7.68f},
                 {2.0f, 7.68f},      {1.0f, 10.24f}, {(4.0f / 3 + 16.0f / 9) / 2, 8.96f}};
    for (auto c : cases) {
        camera->set_aspect(c.aspect);
        // The component applies the size during the frame, so a changed aspect is picked up
        // without a call from the test.
        app.RunFrame(0.02f);
        EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-4f) << c.aspect;
    }
}

TEST_F(CameraFitTest, EqualReferenceAspectsGiveTheFirstSize) {
    auto* camera = GameObject::Create("camera")->AddComponent<Engine::Camera>();
    WorldOrthoCameraScale fit;
    // Equal references make the span zero, where a plain interpolation would divide by zero. The
    // first size has to come back whether the aspect is below, at or above the reference.
    fit._referenceWidthAspect = fit._referenceHeightAspect;
    for (float aspect : {1.0f, 4.0f / 3, 2.0f}) {
        camera->set_aspect(aspect);
        fit.Apply(camera);
        EXPECT_FLOAT_EQ(camera->orthographicSize(), 10.24f) << aspect;
    }
}

TEST_F(CameraFitTest, ScreenToWorldMeetsThePlaneAtTheDepth) {
    auto* go = GameObject::Create("camera");
    go->transform()->set_position({3, 4, -10});
    auto* camera = go->AddComponent<Engine::Camera>();
    // A target of fixed size keeps the screen point independent of the window.
    camera->set_targetTexture(Engine::RenderTexture::Create(200, 100));
    Engine::Vector3 onNear = camera->ScreenToWorldPoint({50, 25, 0});
    // The plane z = 5 lies 15 units in front of the camera at z = -10. A depth counted from the
    // camera would give -5 instead. The x and y match the near point because the view rays run
    // parallel.
    Engine::Vector3 p = CameraExtenstion::ScreenToWorld(camera, {50, 25, 5});
    EXPECT_NEAR(p.x, onNear.x, 1e-4f);
    EXPECT_NEAR(p.y, onNear.y, 1e-4f);
    EXPECT_NEAR(p.z, 5, 1e-4f);  // measured from the world origin, not from the camera
}

TEST_F(CameraFitTest, SetAlphaKeepsTheColor) {
    auto* r = GameObject::Create("s")->AddComponent<Engine::SpriteRenderer>();
    r->set_color({0.2f, 0.4f, 0.6f, 1});
    GraphicsExtension::SetAlpha(r, 0.5f);
    EXPECT_EQ(r->color(), Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
}

namespace {
// No state has a transition, so writing StateIndex or Visible leaves the current state alone.
// Leaving S0 takes a direct play, which is what the tests of the immediate setters look for.
const char* kIndexed = R"({
  "name": "Indexed",
  "parameters": [{"name": "StateIndex", "type": "Int"}, {"name": "Visible", "type": "Bool"},
                 {"name": "Run", "type": "Trigger"}, {"name": "IdleCycleOffset", "type": "Float"}],
  "clips": {"still": {"length": 1, "loop": true}},
  "layers": [{"name": "Base Layer", "default": "S0", "states": [
    {"name": "S0", "clip": "still"}, {"name": "S1", "clip": "still"}, {"name": "S2", "clip": "still"},
    {"name": "Hidden", "clip": "still"}, {"name": "Visible", "clip": "still"}]}]
})";

// Sad is left out of the table in the typed test, which makes it the unmapped value.
enum class Mood { Calm, Happy, Sad };

class DriversTest : public TestSupport::AppTest {
protected:
    DriversTest() {
        go = GameObject::Create("hero");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJson(nlohmann::json::parse(kIndexed)));
    }
    // The setup has to take effect before the component first acts, since tests read the animator
    // right after this returns, without running a frame.
    template <class T, class F>
    T* Add(F&& setup) {
        return AddConfigured<T>(go, std::forward<F>(setup));
    }
    bool In(const char* state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    GameObject* go;
    Animator* animator;
};
}  // namespace

TEST_F(DriversTest, StateIndexEventOnlyOnChangeAndImmediatePlayEvenWithout) {
    auto* indexed = go->AddComponent<StateIndexAnimator>();
    indexed->stateIndexChanged.Subscribe([&](Engine::Component* sender, StateIndexChangedArgs a) {
        EXPECT_EQ(sender, indexed);
        trace(std::to_string(a.stateIndex));
    });
    // The index starts at 0, so this call changes nothing and raises no event. Of the two calls
    // with 2 only the first raises it, which leaves a single "2" in the trace.
    indexed->SetStateIndex(0);
    indexed->SetStateIndex(2);
    indexed->SetStateIndex(2);
    EXPECT_EQ(indexed->GetStateIndex(), 2);
    // The index is already 2, so no event follows, but the state must still be played or the
    // animator would remain in S0.
    indexed->SetStateImmediately(2, "S2");
    app.RunFrame(0.02f);
    EXPECT_TRUE(In("S2"));
    EXPECT_EQ(trace.Joined(), "2");
}

TEST_F(DriversTest, TypedStatesMapThroughTheTable) {
    using Info = StateAnimatorInfo<Mood>;
    auto* moods = go->AddComponent<StateAnimator<Mood>>();
    // Each row ties an enum value to a state name and an index, so Happy stands for StateIndex 1
    // and for playing "S1". GetState goes the other way and reads index 0 as Calm.
    moods->_stateInfos = {Info{Mood::Calm, "S0", 0}, Info{Mood::Happy, "S1", 1}};
    moods->stateChanged.Subscribe([&](Engine::Component*, const StateChangedArgs<Mood>& a) {
        trace("changed " + std::to_string(int(a.state)));
    });
    EXPECT_EQ(moods->GetState(), Mood::Calm);
    moods->SetState(Mood::Sad);  // no info holds it: nothing changes
    EXPECT_EQ(animator->GetInteger("StateIndex"), 0);
    moods->SetStateImmediately(Mood::Happy);
    app.RunFrame(0.02f);
    EXPECT_TRUE(In("S1"));
    EXPECT_EQ(moods->GetState(), Mood::Happy);
    // Already Happy since the immediate call, so that call accounts for the only traced change.
    moods->SetState(Mood::Happy);
    EXPECT_EQ(trace.Joined(), "changed 1");
    EXPECT_EQ(moods->FindStateInfo("S1")->state(), Mood::Happy);
    // The lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(moods->FindStateInfo("s1"), nullptr);
}

TEST_F(DriversTest, BoolAnimatorAndItsEnableFollower) {
    auto* b = go->AddComponent<BoolAnimator>();
    go->AddComponent<BoolAnimatorTrigger>();
    EXPECT_TRUE(b->boolValue());  // the follower set it on enable
    // Writes the parameter and also plays the matching state. With no transitions in this
    // controller, the parameter alone would not lead to Hidden.
    b->SetValueImmediately(false);
    app.RunFrame(0.02f);
    EXPECT_TRUE(In("Hidden"));
    EXPECT_FALSE(b->boolValue());
    go->SetActive(false);
    // Reactivating the object enables the follower again, which overwrites the false set by hand
    // above.
    go->SetActive(true);
    EXPECT_TRUE(b->boolValue());
    go->GetComponent<BoolAnimatorTrigger>()->set_enabled(false);
    EXPECT_FALSE(b->boolValue());

    auto* t = go->AddComponent<TriggerAnimator>();
    t->_trigger = "Run";
    t->Run();
    // A trigger reads back like a bool, and no transition here consumes it, so it is still set.
    EXPECT_TRUE(animator->GetBool("Run"));
}

TEST_F(DriversTest, SpeedsOffsetsAndEnableFollowing) {
    Engine::Random::InitState(1);
    Add<RandomAnimatorSpeed>([](RandomAnimatorSpeed&) {});
    float s = animator->speed();
    EXPECT_TRUE(s >= 0.75f && s <= 1.25f) << s;
    Add<AnimatorSpeed>([](AnimatorSpeed& c) { c._speed = 2; });
    EXPECT_FLOAT_EQ(animator->speed(), 2);
    Add<AnimatorIdleOffset>([&](AnimatorIdleOffset& c) {
        c._animator = animator;
        c._idleCycleOffset = 0.25f;
    });
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleCycleOffset"), 0.25f);
    Add<AnimatorRandomIdleOffset>([&](AnimatorRandomIdleOffset& c) {
        c._animator = animator;
        // Equal bounds leave one possible draw, so the random offset can be compared exactly.
        c._idleCycleOffset = {0.5f, 0.5f};
    });
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleCycleOffset"), 0.25f);  // before its first frame: not yet
    app.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleCycleOffset"), 0.5f);

    auto* follower = go->AddComponent<AnimatorEnableTrigger>();
    follower->set_enabled(false);
    EXPECT_FALSE(animator->enabled());
    follower->set_enabled(true);
    EXPECT_TRUE(animator->enabled());
}
