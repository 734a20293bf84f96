/*
 * Checks how windows show and hide, how they take taps, and how the controller tracks the current
 * one. Windows are built in code on a shared canvas, and their events and callbacks write to one
 * trace, whose joined text proves both what ran and in which order. Tests move time on with Frames
 * and Seconds, so an effect expected at once is checked before the step, and one tied to the end
 * of an animation after it.
 */
#include <gtest/gtest.h>

#include "shell/controllers/windows/WindowsController.h"
#include "shell/ui/windows/MessageWindow.h"
#include "shell/ui/windows/ModalWindow.h"
#include "shell/ui/windows/Window.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"
#include "tests/shell/support/ShellTestSupport.h"

using namespace Pigmo::UI::Windows;
using Pigmo::Controllers::Windows::WindowsController;
using namespace Pigmo::Utils::UiBuild;

namespace {

// Adds window building and a readable animator state to the base fixture, which supplies the
// canvas, audio, trace and log.
class WindowTest : public ShellTestSupport::UiTest {
protected:
    // A window with the content animator; its events are written to the trace as "<name> showed"
    // and "<name> hid".
    template <class T = Window>
    T* NewWindow(const std::string& name, bool withSound = true) {
        Engine::App::BuildScope scope(app);
        auto* w = BuildWindow<T>(name, canvas->transform(), {800, 500});
        if (withSound) {
            // An empty config is enough for a showing to be counted in audio->played. With
            // withSound false the window keeps no config from here.
            w->showingAudioConfig = std::make_shared<Tavo::Audio::AudioConfig>();
        }
        // The name is captured by value because the events fire long after NewWindow has returned.
        w->OnShowingFinished.Subscribe([this, name] { trace(name + " showed"); });
        w->OnHidingFinished.Subscribe([this, name] { trace(name + " hid"); });
        return w;
    }
    // Tries the four state names on animator layer 0 and returns the one that matches, or "?" when
    // the animator is in none of them.
    std::string State(Window* w) {
        auto* a = w->animator();
        for (const char* s : {"Hided", "Showing", "Showed", "Hiding"})
            if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
        return "?";
    }
};

TEST_F(WindowTest, ShowAndHideRunTheAnimationsAndRelayTheirEnds) {
    auto* w = NewWindow("A");
    // After its first frame a new window stands hidden with its root inactive, which is the
    // starting point for Show.
    Frames(1);
    EXPECT_FALSE(w->IsShowed());
    EXPECT_FALSE(w->root()->activeSelf());

    w->Show();
    // IsShowed changes as soon as Show or Hide is called, while the finished events wait for the
    // animation. That is why the trace is still empty two frames later.
    EXPECT_TRUE(w->IsShowed());
    EXPECT_EQ(audio->played.size(), 1u);
    w->Show();  // already shown: no second sound
    EXPECT_EQ(audio->played.size(), 1u);
    Frames(2);
    EXPECT_TRUE(w->root()->activeSelf());
    EXPECT_EQ(trace.Joined(), "");
    Seconds(0.4f);
    EXPECT_EQ(trace.Joined(), "A showed");
    EXPECT_EQ(State(w), "Showed");
    EXPECT_FLOAT_EQ(w->canvasGroup()->alpha(), 1);

    w->Hide();
    EXPECT_FALSE(w->IsShowed());
    Seconds(0.4f);
    EXPECT_EQ(trace.Joined(), "A showed,A hid");
    EXPECT_FALSE(w->root()->activeSelf());

    w->Hide();  // already hidden: nothing, and no second event
    Seconds(0.4f);
    EXPECT_EQ(trace.Joined(), "A showed,A hid");
}

TEST_F(WindowTest, InstantShowJumpsToShowedWithoutSoundAndLeavesIsShowedFalse) {
    auto* w = NewWindow("A");
    Frames(1);
    w->Show(true);
    EXPECT_FALSE(w->IsShowed());
    Frames(1);
    EXPECT_TRUE(w->root()->activeSelf());
    EXPECT_TRUE(audio->played.empty());
    EXPECT_EQ(trace.Joined(), "");

    // The way back is instant as well: OnHided(true) puts the animator in Hided, and the root is
    // inactive one frame later.
    w->OnHided(true);
    Frames(1);
    EXPECT_EQ(State(w), "Hided");
    EXPECT_FALSE(w->root()->activeSelf());
}

TEST_F(WindowTest, AShownWindowDimsTheSceneAndTakesItsTaps) {
    // Built before the window on the same canvas, so the window lies above it. The lambda is
    // called on the spot, which ends the build scope as soon as the button exists.
    auto* behind = [&] {
        Engine::App::BuildScope scope(app);
        auto* rt = AddRect("Behind", canvas->transform(), {0, 0}, {400, 200});
        rt->gameObject()->AddComponent<Engine::UI::Image>();
        return rt->gameObject()->AddComponent<Engine::UI::Button>();
    }();
    int clicks = 0;
    behind->onClick.AddListener([&] { ++clicks; });
    auto* w = NewWindow("A");
    Frames(1);
    // This tap proves that the button works and that a hidden window does not block it, so the
    // unchanged count later can only mean the window took the tap.
    Tap(behind);
    EXPECT_EQ(clicks, 1);

    w->Show();
    Seconds(0.4f);
    Tap(behind);
    EXPECT_EQ(clicks, 1);

    w->Hide();
    Seconds(0.4f);
    Tap(behind);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, AWindowWithoutAnimatorLogsOnceAndNeverShows) {
    Window* w;
    {
        Engine::App::BuildScope scope(app);
        // The component is added without BuildWindow, so nothing gives it an animator.
        w = AddStretched("Bare", canvas->transform())->gameObject()->AddComponent<Window>();
    }
    w->Show();
    w->OnShowed(false);
    w->Hide();
    Frames(2);
    EXPECT_FALSE(w->IsShowed());
    // Show, OnShowed and Hide were all called without an animator, yet they add up to a single
    // error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Bare: no animator"));
}

TEST_F(WindowTest, ControllerKeepsOneCurrentWindow) {
    auto* a = NewWindow("A");
    auto* b = NewWindow("B");
    WindowsController* controller;
    {
        // The inner block closes the build scope before the first frame runs, while the pointer
        // outlives it.
        Engine::App::BuildScope scope(app);
        controller = Engine::GameObject::Create("Windows")->AddComponent<WindowsController>();
    }
    Frames(1);

    controller->Show(a);
    EXPECT_EQ(controller->currentWindow(), a);
    Seconds(0.4f);
    controller->Show(b);  // A starts hiding and B showing in the same step
    EXPECT_FALSE(a->IsShowed());
    EXPECT_TRUE(b->IsShowed());
    EXPECT_EQ(controller->currentWindow(), b);
    Seconds(0.4f);
    // Both animations started in the same step, and A's hiding ends before B's showing.
    EXPECT_EQ(trace.Joined(), "A showed,A hid,B showed");
    EXPECT_EQ(controller->currentWindow(), b);  // A's end no longer concerns the controller

    b->Hide();  // hidden some other way: stops being current once its hiding ends
    EXPECT_EQ(controller->currentWindow(), b);
    Seconds(0.4f);
    EXPECT_EQ(controller->currentWindow(), nullptr);
    EXPECT_EQ(trace.Joined(), "A showed,A hid,B showed,B hid");
}

TEST_F(WindowTest, ShowingTheCurrentWindowAgainHidesAndShowsItInOneStep) {
    auto* a = NewWindow("A");
    WindowsController* controller;
    {
        Engine::App::BuildScope scope(app);
        controller = Engine::GameObject::Create("Windows")->AddComponent<WindowsController>();
    }
    Frames(1);
    controller->Show(a);
    Seconds(0.4f);
    controller->Show(a);
    EXPECT_TRUE(a->IsShowed());
    // Show on a window that is already shown plays nothing, so the second sound proves that the
    // controller hid it first. The new showing overtakes that hiding, so the trace gains neither
    // "A hid" nor a second "A showed".
    EXPECT_EQ(audio->played.size(), 2u);
    Seconds(0.4f);
    EXPECT_EQ(controller->currentWindow(), a);
    EXPECT_EQ(trace.Joined(), "A showed");
}

TEST_F(WindowTest, MessageWindowFillsItsLabelsAndRunsTheCloseCallbackAfterHiding) {
    MessageWindow* m;
    WindowsController* controller;
    Engine::UI::Button* close;
    {
        Engine::App::BuildScope scope(app);
        WindowTemplateParts parts;
        m = BuildWindow<MessageWindow>("Message", canvas->transform(), {800, 500}, &parts);
        for (int i = 0; i < 3; ++i) {
            // The labels sit at y = 150, 50 and -50. A step of 100 for a height of 80 keeps them
            // apart.
            auto* label = AddRect("Line" + std::to_string(i), parts.frame, {0, 150 - 100.0f * i}, {700, 80})
                              ->gameObject()
                              ->AddComponent<Engine::UI::Text>();
            // The old text tells a label that was filled from one left alone: with two lines for
            // three labels, the last keeps "old 2".
            label->set_text("old " + std::to_string(i));
            m->_messageLabels.emplace_back(label);
        }
        auto* rt = AddRect("Close", parts.frame, {0, -200}, {200, 80});
        rt->gameObject()->AddComponent<Engine::UI::Image>();
        close = rt->gameObject()->AddComponent<Engine::UI::Button>();
        m->_closeButton = close;
        controller = Engine::GameObject::Create("Windows")->AddComponent<WindowsController>();
        controller->_messageWindow = m;
    }
    Frames(1);

    // The callback records IsShowed at the moment it runs; std::to_string turns the bool into 0 or
    // 1.
    auto* shown = controller->ShowMessageWindow(
        {{"one", "two"}, [&] { trace("closed, shown " + std::to_string(m->IsShowed())); }});
    EXPECT_EQ(shown, m);
    // A message window is shown without becoming the current window.
    EXPECT_EQ(controller->currentWindow(), nullptr);
    EXPECT_EQ(m->_messageLabels[0]->text(), "one");
    EXPECT_EQ(m->_messageLabels[1]->text(), "two");
    EXPECT_EQ(m->_messageLabels[2]->text(), "old 2");
    Seconds(0.4f);

    Tap(close);
    // Checked right after the tap, with no wait for the animation: the callback runs once IsShowed
    // has turned false.
    EXPECT_EQ(trace.Joined(), "closed, shown 0");
    EXPECT_FALSE(m->IsShowed());
}

TEST_F(WindowTest, ModalWindowRunsTheAnswerThenHides) {
    auto* w = NewWindow<ModalWindow>("Modal", false);
    Frames(1);
    // The trace will read "shown 1" because the answer runs before the hide, the reverse of the
    // message window's close callback.
    w->OnFirstButtonClicked = [&] { trace("first, shown " + std::to_string(w->IsShowed())); };
    w->Show();
    w->SelectFirstAnswer();
    EXPECT_FALSE(w->IsShowed());
    w->SelectSecondAnswer();  // no callback set: only the hide, which does nothing now
    EXPECT_EQ(trace.Joined(), "first, shown 1");
}

}  // namespace
