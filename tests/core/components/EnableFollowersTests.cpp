/*
 * Checks components that pass their own enabled state on: one raises events, the other switches
 * all components of a chosen type on its object and the active objects below. Both react at once,
 * without a frame having to run.
 */
#include <gtest/gtest.h>

#include "core/components/EnableFollowers.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;
using Engine::GameObject;

namespace {
struct Switchable : Engine::Component {};
class EnableFollowersTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(EnableFollowersTest, EventTriggerRaisesOnEveryEnableAndDisable) {
    auto* g = GameObject::Create("g");
    auto* t = g->AddComponent<EventTrigger>();
    // Subscribed after AddComponent, so the first enable is not in the trace. Deactivating the
    // object counts as a disable, just like switching the component off.
    t->enable.Subscribe([&] { trace("enable"); });
    t->disable.Subscribe([&] { trace("disable"); });
    g->SetActive(false);
    g->SetActive(true);
    t->set_enabled(false);
    EXPECT_EQ(trace.Joined(), "disable,enable,disable");
}

TEST_F(EnableFollowersTest, EnableGroupFollowsItselfOverActiveDescendants) {
    auto* root = GameObject::Create("root");
    auto* a = root->AddComponent<Switchable>();
    auto* child = GameObject::Create("child", root->transform());
    auto* b = child->AddComponent<Switchable>();
    auto* off = GameObject::Create("off", root->transform());
    auto* c = off->AddComponent<Switchable>();
    off->SetActive(false);

    auto* group = root->AddComponent<EnableGroup<Switchable>>();
    // The group sits on the root, so a is reached on its own object and b one level down.
    group->set_enabled(false);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_TRUE(c->enabled());  // inactive objects are not collected
    group->set_enabled(true);
    EXPECT_TRUE(a->enabled() && b->enabled());
    // Collected again at every event: a new child joins.
    auto* late = GameObject::Create("late", root->transform())->AddComponent<Switchable>();
    group->set_enabled(false);
    EXPECT_FALSE(late->enabled());
}
