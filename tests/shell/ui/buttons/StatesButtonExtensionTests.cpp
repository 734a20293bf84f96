/*
 * Invokes a button's click event by hand and checks that the two views, the reported state and the
 * subscribers all agree. A second object, with neither button nor views, covers the bare case.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "shell/ui/buttons/StatesButtonExtension.h"
#include "tests/common/TestApp.h"

using Pigmo::UI::Buttons::StatesButtonExtension;

namespace {
class StatesButtonTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(StatesButtonTest, AClickSwitchesTheViewsThenRaisesOnClick) {
    auto* go = Engine::GameObject::Create("Sound");
    auto* button = go->AddComponent<Engine::UI::Button>();
    auto* on = Engine::GameObject::Create("On", go->transform());
    auto* off = Engine::GameObject::Create("Off", go->transform());
    auto* states = AddConfigured<StatesButtonExtension>(go, [&](StatesButtonExtension& s) {
        s.activeView = on;
        s.inactiveView = off;
    });
    // The listener records the state it finds, not just that it was called, so the trace shows
    // order: starting from on, two clicks must read off, then on.
    states->onClick.Subscribe([&] { trace(states->IsActive() ? "on" : "off"); });
    states->SetState(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    button->onClick.Invoke();
    button->onClick.Invoke();
    EXPECT_EQ(trace.Joined(), "off,on");  // the state has switched when listeners run
    EXPECT_TRUE(states->IsActive());

    auto* lonely = Engine::GameObject::Create("Lonely")->AddComponent<StatesButtonExtension>();
    EXPECT_FALSE(lonely->IsActive());  // no views: inactive, and no crash
    lonely->SetState(true);
    EXPECT_TRUE(log.Contains("no button on the object"));
}
