/*
 * Tests planned triggers: a plan is only recorded at first, and the animator receives the result
 * when the next app frame runs. Names planned in the same frame gather in a history, which is
 * matched against the component's mixes to choose the trigger that is really set. The tests also
 * cover skipping a repeat of the last applied trigger, and the comparison of trigger lists.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/triggers/AnimatorTriggersAdapter.h"
#include "tests/common/TestApp.h"

using namespace Tavo::CoreUtils::Sources::Core::Triggers;
using Engine::GameObject;

namespace {
// The only state has no transitions, so nothing uses a trigger up and it can still be read after a
// frame.
const char* kTriggers = R"({
  "name": "Triggers",
  "parameters": [{"name": "A", "type": "Trigger"}, {"name": "B", "type": "Trigger"}, {"name": "AB", "type": "Trigger"}],
  "clips": {"still": {"length": 1, "loop": true}},
  "layers": [{"name": "Base Layer", "states": [{"name": "Still", "clip": "still"}]}]
})";

class TriggerAdapterTest : public TestSupport::AppTest {
protected:
    TriggerAdapterTest() {
        auto* go = GameObject::Create("hero");
        animator = go->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJson(nlohmann::json::parse(kTriggers)));
        component = go->AddComponent<AnimatorTriggersAdapter>();
        component->animator = animator;
        component->allTriggers = {"A", "B", "AB"};
        component->mixes = {{"AB", {"A", "B"}}};
    }
    std::string Pending() {
        std::string out;
        for (auto* t : {"A", "B", "AB"})
            if (animator->GetBool(t)) out += out.empty() ? t : std::string(",") + t;
        return out;
    }
    // Clears the animator only; the last trigger remembered by the adapter stays, and the repeat
    // test depends on that.
    void ResetAll() {
        for (auto* t : {"A", "B", "AB"}) animator->ResetTrigger(t);
    }
    Engine::Animator* animator;
    AnimatorTriggersAdapter* component;
};
}  // namespace

TEST_F(TriggerAdapterTest, TriggersPlannedInOneFrameApplyTogetherAtThePlannersPass) {
    auto adapter = TriggerAdapter::FromAnimator(component);
    adapter->PlanTriggers("A", false);
    adapter->PlanTriggers("B", false);
    // Planning A again adds no second entry to the history, so it stays {A, B} and still matches
    // the mix of two names.
    adapter->PlanTriggers("A", false);
    EXPECT_EQ(Pending(), "");  // nothing before the planner runs
    EXPECT_EQ(adapter->triggersFrameHistory(), (std::vector<std::string>{"A", "B"}));
    // Drops the test's own pointer before the frame, so the plans must complete without it.
    adapter.reset();  // the chains keep it alive
    app.RunFrame(0.02f);
    // The last plan wins, and the set {A, B} is replaced by its mix.
    EXPECT_EQ(Pending(), "AB");

    ResetAll();
    auto single = TriggerAdapter::FromAnimator(component);
    single->PlanTriggers("B", false);
    app.RunFrame(0.02f);
    EXPECT_EQ(Pending(), "B");
    EXPECT_EQ(single->lastTrigger(), "B");
    // The plan is used up by the pass, while the last trigger is kept for later comparison.
    EXPECT_FALSE(single->plannedTrigger());
}

TEST_F(TriggerAdapterTest, IgnoreEqualTriggersSkipsARepeatButStillClearsTheHistory) {
    // With this flag the component hands out the same adapter each time, as the next check shows.
    component->useInternalAdapter = true;
    auto adapter = TriggerAdapter::FromAnimator(component);
    EXPECT_EQ(TriggerAdapter::FromAnimator(component), adapter);
    adapter->PlanTriggers("A", true);
    app.RunFrame(0.02f);
    EXPECT_EQ(Pending(), "A");
    // Without this the first A would still be pending, and a skipped repeat could not be told from
    // an applied one.
    ResetAll();
    adapter->PlanTriggers("A", true);
    app.RunFrame(0.02f);
    EXPECT_EQ(Pending(), "");
    EXPECT_TRUE(adapter->triggersFrameHistory().empty());
    // Without the flag, or after forgetting the last one, the same trigger goes through.
    adapter->ResetLast();
    adapter->PlanTriggers("A", true);
    app.RunFrame(0.02f);
    EXPECT_EQ(Pending(), "A");
    adapter->PlanTriggers("A", false);
    // Clears the old A after planning but before the frame, so the A seen next can only come from
    // the plan.
    ResetAll();
    app.RunFrame(0.02f);
    EXPECT_EQ(Pending(), "A");
    adapter->ResetTriggers({"A"});
    EXPECT_EQ(Pending(), "");
}

TEST(TriggerAdapter, TriggersEqual) {
    // ab and ab2 are separate vectors with the same names, so contents are compared, not
    // addresses. Order counts here, unlike in the mix comparison. Two null lists are equal, but a
    // null and a filled one are not.
    std::vector<std::string> ab{"A", "B"}, ba{"B", "A"}, ab2{"A", "B"}, a{"A"};
    EXPECT_TRUE(TriggerAdapter::TriggersEqual(nullptr, nullptr));
    EXPECT_TRUE(TriggerAdapter::TriggersEqual(&ab, &ab2));
    EXPECT_FALSE(TriggerAdapter::TriggersEqual(&ab, &ba));
    EXPECT_FALSE(TriggerAdapter::TriggersEqual(&ab, &a));
    EXPECT_FALSE(TriggerAdapter::TriggersEqual(&ab, nullptr));
}
