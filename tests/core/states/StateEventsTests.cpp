/*
 * Runs a small three-state animator through its chain and checks what the components listening to
 * its state changes do. The reporter attached to each state feeds the listener on the same object,
 * and the subscribers react by applying actions, clearing triggers or switching trigger filters.
 * The fixture also records every entry and exit in a trace. A derived fixture tests the adapter
 * that sets one trigger and resets the others; it reads the animator's pending triggers directly,
 * without running frames.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/states/StateEvents.h"
#include "core/states/StateSubscribers.h"
#include "core/triggers/AnimatorTriggersAdapter.h"
#include "tests/common/TestApp.h"

using namespace Tavo::CoreUtils::Sources::Core::States;
using namespace Tavo::CoreUtils::Sources::Core::Triggers;
using Engine::Animator;
using Engine::GameObject;

namespace {

// Idle --Run--> Run --exit time--> Jump --exit time--> Idle; every state reports.
const char* kChain = R"({
  "name": "Chain",
  "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Jump", "type": "Trigger"},
                 {"name": "Fly", "type": "Trigger"}],
  "clips": {"short": {"length": 0.1}, "idle": {"length": 1, "loop": true}},
  "layers": [{"name": "Base Layer", "default": "Idle", "states": [
    {"name": "Idle", "clip": "idle", "behaviours": ["StateEventsReporter"],
     "transitions": [{"to": "Run", "conditions": [{"mode": "If", "parameter": "Run"}]}]},
    {"name": "Run", "clip": "short", "behaviours": ["StateEventsReporter"],
     "transitions": [{"to": "Jump", "exitTime": 1}]},
    {"name": "Jump", "clip": "short", "behaviours": ["StateEventsReporter"],
     "transitions": [{"to": "Idle", "exitTime": 1}]}
  ]}]
})";

// Compares short names only; a state outside the chain gives "?", which makes the joined trace
// differ from the expected one.
std::string StateName(const StateEventArgs& a) {
    for (auto* n : {"Idle", "Run", "Jump"})
        if (a.stateInfo.IsName(n)) return n;
    return "?";
}

// Writes one entry for each Apply, so the size of the trace is the number of times the action ran.
struct Action : ApplyAction {
    TestSupport::Trace* trace = nullptr;
    void Apply() override { (*trace)("apply"); }
};

class StateEventsTest : public TestSupport::AppTest {
protected:
    StateEventsTest() {
        // Registration has to come before FromJson, because loading a controller fails on a
        // behaviour name that is not registered.
        StateEventsReporter::Register();
        go = GameObject::Create("Hero");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJson(nlohmann::json::parse(kChain)));
        listener = go->AddComponent<StateEventsListener>();
        listener->onStateEnter.Subscribe([this](Animator& a, const StateEventArgs& e) {
            // The event must pass the animator on this object, not just any animator.
            EXPECT_EQ(&a, animator);
            trace("enter " + StateName(e));
        });
        listener->onStateExit.Subscribe(
            [this](Animator&, const StateEventArgs& e) { trace("exit " + StateName(e)); });
    }
    // Adds a component whose designer fields are set before it wakes.
    template <class T, class F>
    T* Add(F&& setup) {
        return AddConfigured<T>(go, std::forward<F>(setup));
    }
    // Twenty frames of 0.02 s give 0.4 s, while Run and Jump last 0.1 s each. The chain is
    // therefore back in Idle at the end, and the method can be called again in the same test.
    void RunChain() {
        animator->SetTrigger("Run");
        for (int i = 0; i < 20; ++i) app.RunFrame(0.02f);
    }

    GameObject* go;
    Animator* animator;
    StateEventsListener* listener;
};

}  // namespace

TEST_F(StateEventsTest, EnterAndExitReportedInOrderAcrossAChain) {
    // The first frame enters Idle, so the trigger is set on a state that is already playing.
    app.RunFrame(0.02f);
    RunChain();
    // In a transition the new state's entry is reported before the old state's exit, so code
    // listening to both sees the two overlap.
    EXPECT_EQ(trace.Joined(), "enter Idle,enter Run,exit Idle,enter Jump,exit Run,enter Idle,exit Jump");
}

TEST_F(StateEventsTest, ApplyActionsForStatesNeedsEveryNameToMatch) {
    struct Case {
        std::vector<std::string> names;
        // "Run" and "Base Layer.Run" both name the Run state, so one entry matches. No state is
        // called both "Run" and "Jump", so that list gives 0. An empty list has nothing to fail on
        // and matches all 3 entries.
        int applies;  // over the entries Run, Jump, Idle
    } cases[] = {{{"Run", "Base Layer.Run"}, 1}, {{"Run", "Jump"}, 0}, {{}, 3}};
    // Uses up the first entry into Idle before any subscriber exists; the Idle counted below is
    // the return at the end of the chain.
    app.RunFrame(0.02f);
    for (auto& c : cases) {
        TestSupport::Trace applied;
        auto* action = go->AddComponent<Action>();
        action->trace = &applied;
        auto* apply = Add<ApplyActionsForStates>([&](ApplyActionsForStates& a) {
            a.stateNames = c.names;
            a.stateEventsListener = listener;
            // The null entry must be skipped without stopping the actions.
            a.actions = {action, nullptr};
        });
        RunChain();
        EXPECT_EQ(int(applied.calls.size()), c.applies) << c.names.size();
        // Both components go before the next case. A leftover subscriber would run again in the
        // next chain, and its action would write to a trace that ends with this pass of the loop.
        // The subscriber goes first because it holds a pointer to the action.
        Engine::DestroyImmediate(apply);
        Engine::DestroyImmediate(action);
    }
}

TEST_F(StateEventsTest, ClearTriggersForStateOnEntryAndExitOnlyWhileActive) {
    // One clearer is given the short state name and the other the full path, so both forms are
    // covered.
    Add<ClearTriggersForState>([](ClearTriggersForState& c) {
        c.stateName = "Run";
        c.triggers = {"Fly"};
    });
    auto* onExit = Add<ClearTriggersForExitState>([](ClearTriggersForExitState& c) {
        c.stateName = "Base Layer.Run";
        c.triggers = {"Jump"};
        c.active = false;
    });
    app.RunFrame(0.02f);
    // Fly and Jump are not used by any transition in the chain, so once set they stay set until a
    // component clears them. Run is set as well, so the next frame leaves Idle.
    animator->SetTrigger("Fly");
    animator->SetTrigger("Jump");
    animator->SetTrigger("Run");
    app.RunFrame(0.02f);  // enters Run: Fly is cleared
    EXPECT_FALSE(animator->GetBool("Fly"));
    EXPECT_TRUE(animator->GetBool("Jump"));
    for (int i = 0; i < 20; ++i) app.RunFrame(0.02f);  // Run exits, but the exit clearer is off
    EXPECT_TRUE(animator->GetBool("Jump"));
    // The flag is changed on the live component, and the next exit from Run must respect it. The
    // 20 frames above brought the animator back to Idle, so the chain can start again.
    onExit->active = true;
    RunChain();
    EXPECT_FALSE(animator->GetBool("Jump"));
}

TEST_F(StateEventsTest, ClearTriggersAllStatesOnEveryEntry) {
    // No state name is given, so the entry into Run is enough to clear Fly.
    Add<ClearTriggersAllStates>([](ClearTriggersAllStates& c) { c.triggers = {"Fly", "Jump"}; });
    app.RunFrame(0.02f);
    animator->SetTrigger("Fly");
    animator->SetTrigger("Run");
    app.RunFrame(0.02f);
    EXPECT_FALSE(animator->GetBool("Fly"));
}

TEST_F(StateEventsTest, TriggersFiltersForStateSwitchFiltersWhileTheStateLasts) {
    auto* filter = go->AddComponent<AllowTriggers>();
    // Starts off, so that finding it on after the entry into Run proves the switcher did it.
    filter->active = false;
    auto* switcher = Add<TriggersFiltersForState>([&](TriggersFiltersForState& c) {
        c.stateName = "Run";
        c.stateEventsListener = listener;
        c.filters = {filter, nullptr};
    });
    app.RunFrame(0.02f);
    animator->SetTrigger("Run");
    app.RunFrame(0.02f);
    EXPECT_TRUE(filter->active);
    // 0.4 s is longer than the 0.1 s Run clip, so Run has been left and the filter must be off
    // again.
    for (int i = 0; i < 20; ++i) app.RunFrame(0.02f);
    EXPECT_FALSE(filter->active);

    // A disabled switcher leaves its filters as they are.
    switcher->set_enabled(false);
    animator->SetTrigger("Run");
    app.RunFrame(0.02f);
    EXPECT_FALSE(filter->active);
}

TEST_F(StateEventsTest, DestroyedSubscriberIsNoLongerCalled) {
    auto* action = go->AddComponent<Action>();
    TestSupport::Trace applied;
    action->trace = &applied;
    auto* apply = Add<ApplyActionsForStates>([&](ApplyActionsForStates& a) {
        // No state names are set, which matches every entry, so a subscription that outlived the
        // component would leave a mark in the trace.
        a.stateEventsListener = listener;
        a.actions = {action};
    });
    // Destroyed before the first frame, so even the entry into Idle must not reach it.
    Engine::DestroyImmediate(apply);
    app.RunFrame(0.02f);
    RunChain();
    EXPECT_TRUE(applied.calls.empty());
}

namespace {
class TriggersAdapterTest : public StateEventsTest {
protected:
    TriggersAdapterTest() {
        adapter = go->AddComponent<AnimatorTriggersAdapter>();
        adapter->animator = animator;
        adapter->allTriggers = {"Run", "Jump", "Fly"};
    }
    // Lists the set triggers in the fixed order Run, Jump, Fly, whatever order they were set in.
    // The result is only meaningful while no frame runs, because the transition out of Idle would
    // use Run up.
    std::string Pending() {
        std::string out;
        for (auto* t : {"Run", "Jump", "Fly"})
            if (animator->GetBool(t)) out += out.empty() ? t : std::string(",") + t;
        return out;
    }
    AnimatorTriggersAdapter* adapter;
};
}  // namespace

TEST_F(TriggersAdapterTest, SetTriggerResetsTheOthersAndHonoursActiveVetoes) {
    // Set on the animator directly, past the adapter, to leave something for the adapter to reset.
    animator->SetTrigger("Jump");
    adapter->SetTrigger("Fly", nullptr);
    EXPECT_EQ(Pending(), "Fly");

    auto* allow = go->AddComponent<AllowTriggers>();
    allow->triggers = {"Run"};
    // Allow lists only Run, so it vetoes Jump; the null entry beside it must not block or crash.
    adapter->filters = {nullptr, allow};
    adapter->SetTrigger("Jump", nullptr);
    EXPECT_EQ(Pending(), "Fly");  // vetoed: nothing set, nothing reset
    allow->active = false;
    adapter->SetTrigger("Jump", nullptr);
    EXPECT_EQ(Pending(), "Jump");

    adapter->ResetTrigger("Jump");
    EXPECT_EQ(Pending(), "");
}

TEST_F(TriggersAdapterTest, MixReplacesTheTriggerForItsSet) {
    adapter->mixes = {{"Fly", {"Run", "Jump"}}};
    // The set is given in the opposite order to the mix, which must still match. The one-name list
    // differs in size, so the trigger passed in, Run, is set instead.
    std::vector<std::string> both{"Jump", "Run"}, one{"Run"};
    adapter->SetTrigger("Run", &both);
    EXPECT_EQ(Pending(), "Fly");
    adapter->SetTrigger("Run", &one);
    EXPECT_EQ(Pending(), "Run");
    // Compares addresses: the result points into the adapter's own list and is not a copy.
    EXPECT_EQ(adapter->FindMix(&both), &adapter->mixes[0]);
    EXPECT_EQ(adapter->FindMix(nullptr), nullptr);

    auto* action = go->AddComponent<ApplyActionSetAnimationTrigger>();
    action->animatorTriggersAdapter = adapter;
    action->trigger = "Jump";
    // Run is still pending from above, so seeing only Jump shows that the action goes through the
    // adapter, which resets the rest.
    action->Apply();
    EXPECT_EQ(Pending(), "Jump");
}
