/*
 * Checks how a trigger contact passes through a listener: the filters decide first, then the event
 * is raised, then the actions run in list order. The tests call the enter and exit methods
 * directly, with no physics involved, and read the outcome from one trace shared by events and
 * actions. Two further tests cover the allow and discard lists for trigger names and the rule by
 * which a mix matches a list.
 */
#include <gtest/gtest.h>

#include "core/triggers/TriggerListener.h"
#include "core/triggers/TriggersFilter.h"
#include "tests/common/TestApp.h"

using namespace Tavo::CoreUtils::Sources::Core::Triggers;
using Engine::GameObject;

namespace {
// An empty component is enough as the other side of a contact, because the test reads only its
// object's name and tag and its identity.
struct Body : Engine::Component {};

// Writes its label to the same trace as the event handlers, so the order between events and
// actions can be checked.
struct RecordAction : ApplyAction {
    TestSupport::Trace* trace = nullptr;
    std::string label;
    void Apply() override { (*trace)(label); }
};

class TriggerListenerTest : public TestSupport::AppTest {
protected:
    TriggerListenerTest() {
        listener = GameObject::Create("sensor")->AddComponent<TriggerListener>();
        listener->onEnter.Subscribe([this](Engine::Component* sender, TriggerEventArgs& args) {
            // The sender must be the listener itself, so one handler could serve several
            // listeners.
            EXPECT_EQ(sender, listener);
            trace("enter:" + args.other->gameObject()->name());
        });
        listener->onExit.Subscribe([this](Engine::Component*, TriggerEventArgs& args) {
            trace("exit:" + args.other->gameObject()->name());
        });
        ball = MakeBody("ball", "Ball");
        rock = MakeBody("rock", "Untagged");
    }
    Body* MakeBody(const char* name, const char* tag) {
        auto* g = GameObject::Create(name);
        g->set_tag(tag);
        return g->AddComponent<Body>();
    }
    RecordAction* Action(const char* label) {
        auto* a = listener->gameObject()->AddComponent<RecordAction>();
        a->trace = &trace;
        a->label = label;
        return a;
    }

    TriggerListener* listener;
    Body* ball;
    Body* rock;
};
}  // namespace

TEST_F(TriggerListenerTest, WithoutFiltersEveryContactIsReportedThenActionsRunInOrder) {
    // The null between a1 and a2 must be skipped without ending the list.
    listener->enterAction = {Action("a1"), nullptr, Action("a2")};
    listener->exitAction = {Action("x1")};
    listener->OnTriggerEnter(ball);
    listener->OnTriggerExit(rock);
    EXPECT_EQ(trace.Joined(), "enter:ball,a1,a2,exit:rock,x1");
}

TEST_F(TriggerListenerTest, FiltersByNameTagAndCollider) {
    auto* byName = listener->gameObject()->AddComponent<TriggerFilterName>();
    byName->names = {"ball", "rock"};
    auto* byTag = listener->gameObject()->AddComponent<TriggerFilterTags>();
    // Ball has both a listed name and the tag. Rock has the name but is "Untagged", and stranger
    // has the tag but not the name, so each filter gets to block once.
    byTag->tags = {"Ball"};
    // A missing entry is skipped, it does not block.
    listener->filters = {nullptr, byName, byTag};
    listener->enterAction = {Action("act")};
    listener->OnTriggerEnter(rock);  // right name, wrong tag: stops, no action
    listener->OnTriggerEnter(ball);
    auto* stranger = MakeBody("stranger", "Ball");
    listener->OnTriggerEnter(stranger);  // right tag, wrong name
    // A blocked contact leaves no trace at all: the event is held back along with the actions.
    EXPECT_EQ(trace.Joined(), "enter:ball,act");

    trace.Clear();
    auto* byCollider = listener->gameObject()->AddComponent<TriggerFilterCollider>();
    // Matches the component itself, so rock passes although its tag failed before.
    byCollider->colliders = {rock};
    listener->filters = {byCollider};
    listener->OnTriggerEnter(ball);
    listener->OnTriggerEnter(rock);
    EXPECT_EQ(trace.Joined(), "enter:rock,act");
}

TEST(TriggersFilter, AllowAndDiscard) {
    // Built without a game object, since the check needs only the list. Names are case-sensitive:
    // "run" is not "Run".
    AllowTriggers allow;
    allow.triggers = {"Run", "Jump"};
    DiscardTriggers discard;
    discard.triggers = {"Run"};
    EXPECT_TRUE(allow.CheckTrigger("Run"));
    EXPECT_FALSE(allow.CheckTrigger("run"));
    EXPECT_FALSE(discard.CheckTrigger("Run"));
    EXPECT_TRUE(discard.CheckTrigger("Jump"));
}

TEST(AnimatorTriggerMix, CompareNeedsTheSameCountAndOnlyMixNames) {
    // The list must have as many names as the mix, and each must occur in it. {"A", "A"} therefore
    // matches although B is absent, while {"A", "C"} has the right size but fails on C.
    AnimatorTriggerMix mix{"AB", {"A", "B"}};
    struct Case {
        std::vector<std::string> list;
        bool match;
    } cases[] = {{{"B", "A"}, true},
                 {{"A", "A"}, true},
                 {{"A"}, false},
                 {{"A", "B", "C"}, false},
                 {{"A", "C"}, false}};
    for (auto& c : cases) EXPECT_EQ(mix.Compare(&c.list), c.match) << c.list.size();
    EXPECT_FALSE(mix.Compare(nullptr));
}
