/*
 * Checks how an AnimatedObject shows and hides itself in its two modes: scaling a child named
 * "Group", or switching an animator's "Visible" parameter. The tests start an async call, step a
 * known number of frames and look at the returned task together with the group or animator state,
 * so frame counts and durations belong together. Further tests cover objects that lack the part
 * their mode needs, and the typed reading of positional arguments.
 */
#include <any>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "components/objects/AnimatedObject.h"
#include "engine/animation/AnimatorController.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector3;

namespace {

// "Visible" bool; "Hidden" (default) and "Visible" states switched by it over 0.25 s.
Engine::AnimatorControllerPtr ShowHide() {
    // No transition has a condition on "Count", so setting it leaves the current state alone; the
    // integer test relies on that.
    return Engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "name": "ShowHide",
        "parameters": [{"name": "Visible", "type": "Bool"}, {"name": "Count", "type": "Int"}],
        "clips": {"Hidden": {"length": 0.25}, "Visible": {"length": 0.25}},
        "layers": [{"default": "Hidden", "states": [
            {"name": "Hidden", "clip": "Hidden",
             "transitions": [{"to": "Visible", "duration": 0.25, "conditions": [{"mode": "If", "parameter": "Visible"}]}]},
            {"name": "Visible", "clip": "Visible",
             "transitions": [{"to": "Hidden", "duration": 0.25, "conditions": [{"mode": "IfNot", "parameter": "Visible"}]}]}
        ]}]})"));
}

class AnimatedObjectTest : public TestSupport::AppTest {
protected:
    // Returns the object before Initialize, which each test calls itself. `group` is assigned when
    // a group is made and otherwise keeps its earlier value, null in a fresh fixture.
    AnimatedObject* Make(bool usingAnimator, bool withGroup = true) {
        auto* g = Engine::GameObject::Create("Object");
        if (withGroup) group = Engine::GameObject::Create("Group", g->transform())->transform();
        if (usingAnimator) g->AddComponent<Engine::Animator>()->set_runtimeAnimatorController(ShowHide());
        return AddConfigured<AnimatedObject>(g, [&](AnimatedObject& o) { o._usingAnimator = usingAnimator; });
    }
    Engine::Transform* group = nullptr;
};

}  // namespace

TEST_F(AnimatedObjectTest, ScaleModeGrowsWithAnOvershootAndAHideOfAHiddenGroupPopsAndShrinks) {
    auto* o = Make(false);
    o->Initialize({});
    EXPECT_EQ(o->GroupTransform(), group);
    EXPECT_FALSE(group->gameObject()->activeSelf());
    // Initialize leaves the group both inactive and at zero scale, so a later show grows from
    // nothing.
    EXPECT_EQ(group->localScale(), Vector3{});

    auto shown = o->ShowAsync(0.5f);
    // The group is activated within the call itself, before any frame has run.
    EXPECT_TRUE(group->gameObject()->activeSelf());
    float peak = 0;
    // 30 frames of 1/60 s match the 0.5 s duration; the bound keeps a task that never completes
    // from hanging the test. The peak is sampled every frame because the overshoot is gone again
    // by the end.
    for (int i = 0; i < 30 && !shown.IsCompleted(); ++i) {
        Frames(1, 1.0f / 60);
        peak = std::max(peak, group->localScale().x);
    }
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_GT(peak, 1.05f);  // OutBack overshoots
    EXPECT_EQ(group->localScale(), (Vector3{1, 1, 1}));

    o->Hide();
    EXPECT_FALSE(group->gameObject()->activeSelf());
    auto hidden = o->HideAsync(0.5f);
    // The immediate Hide had switched the group off, yet HideAsync turns it back on at full scale
    // so that there is something to shrink.
    EXPECT_TRUE(group->gameObject()->activeSelf());
    EXPECT_EQ(group->localScale(), (Vector3{1, 1, 1}));
    // 35 frames are about 0.58 s, a little past the 0.5 s animation.
    Frames(35, 1.0f / 60);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(group->gameObject()->activeSelf());
    EXPECT_EQ(group->localScale(), Vector3{});
}

TEST_F(AnimatedObjectTest, AnimatorModeWaitsForTheStateToBeEntered) {
    auto* o = Make(true);
    o->Initialize({});
    EXPECT_TRUE(o->Animator()->keepAnimatorStateOnDisable);

    // The 99 plays no part in the wait here: the task completes once the transition is over,
    // within 20 frames or about 0.33 s.
    auto shown = o->ShowAsync(99);
    Frames(10, 1.0f / 60);  // inside the 0.25 s transition
    // Ten frames are about 0.17 s, short of the 0.25 s transition.
    EXPECT_FALSE(shown.IsCompleted());
    Frames(10, 1.0f / 60);
    EXPECT_TRUE(shown.IsCompleted());

    // No wait state: set and done, whatever the animator is doing.
    auto set = o->AnimatorInteger("Count", 3, "", 0);
    EXPECT_TRUE(set.IsCompleted());
    EXPECT_EQ(o->Animator()->GetInteger("Count"), 3);

    // A duration of 0 does not cut this short in the test's reckoning either: 20 frames are
    // allowed, enough for the 0.25 s transition back.
    auto hidden = o->HideAsync(0);
    Frames(20, 1.0f / 60);
    EXPECT_TRUE(hidden.IsCompleted());

    // The immediate forms jump without a transition.
    o->Show();
    // A single frame is far less than the transition's 0.25 s, so finding "Visible" as the current
    // state proves the jump.
    Frames(1);
    EXPECT_EQ(o->Animator()->GetCurrentAnimatorStateInfo(0).shortNameHash,
              Engine::Animator::StringToHash("Visible"));
    EXPECT_TRUE(o->Animator()->GetBool("Visible"));
}

TEST_F(AnimatedObjectTest, WhatTheModeNeedsMissingIsLoggedAndCompletesAtOnce) {
    auto* noGroup = Make(false, false);
    noGroup->Initialize({});
    noGroup->Show();
    // The task is already complete on return, so a caller awaiting it is not left hanging by the
    // missing group.
    EXPECT_TRUE(noGroup->ShowAsync(0.5f).IsCompleted());
    EXPECT_TRUE(log.Contains("ShowAsync needs a child \"Group\""));

    auto* noAnimator =
        AddConfigured<AnimatedObject>(Engine::GameObject::Create("Bare"), [](AnimatedObject&) {});
    // "Bare" has neither a group nor an animator, so both calls below have nothing to act on.
    noAnimator->Initialize({});
    EXPECT_TRUE(noAnimator->HideAsync(0.5f).IsCompleted());
    EXPECT_TRUE(noAnimator->AnimatorTrigger("Go", "Done", 0).IsCompleted());
    EXPECT_TRUE(log.Contains("AnimatorTrigger needs an animator"));
}

TEST(BaseObjectArgs, AreReadByPositionWithAClearErrorForAMissingOrMistypedOne) {
    // The string is wrapped explicitly because std::any keeps the exact type: a bare literal would
    // be stored as a const char* and not be found as std::string.
    std::vector<std::any> args{7, std::string("star")};
    EXPECT_EQ(Arg<int>(args, 0), 7);
    EXPECT_EQ(Arg<std::string>(args, 1), "star");
    // Two arguments occupy positions 0 and 1, so 2 is the first position past the end.
    EXPECT_THROW(Arg<int>(args, 2), std::invalid_argument);
    try {
        // The stored int is not converted to float; the mismatch throws, and FAIL catches the case
        // where it does not.
        Arg<float>(args, 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The message has to name the position, which tells a caller which of several arguments
        // was wrong.
        EXPECT_NE(std::string(e.what()).find("argument 0"), std::string::npos);
    }
}
