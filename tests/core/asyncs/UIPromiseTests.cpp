/*
 * Checks routines that wait for a click on one button or on the first of several. The menu's
 * coroutines write to the fixture's trace, and are started either through the runner bound to a
 * game object or by a direct call. Clicks come from scripted taps that pass through input and
 * canvas, or from invoking onClick directly. The listener counts show whether a wait has left its
 * buttons. A terminated routine is only retired, and a drain reclaims its frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "core/asyncs/UIPromise.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::Asyncs;
using namespace Tavo::Core::Asyncs::UI;
using Engine::Vector2;
using Engine::UI::Button;
using TestSupport::Trace;

namespace {

// A menu whose routines wait on its buttons.
class Menu : public Engine::Component {
public:
    // Must be set before a routine starts, since both routines write to it before their first
    // wait; NewMenu does this.
    Trace* t = nullptr;
    // Stays null until a choice is made, and is set to null when the list of buttons was empty.
    Button* chosen = nullptr;

    Promise<> WaitPlay(Button* play) {
        (*t)("waiting");
        co_await ButtonExtension::WaitClickAsync(play);
        (*t)("play clicked");
    }
    // The list is taken by value so that the coroutine frame owns it; callers pass temporaries
    // that are gone while the routine waits.
    Promise<> Choose(std::vector<Button*> buttons) {
        (*t)("choosing");
        Button* b = co_await UIPromise::WaitClickAsync(buttons);
        chosen = b;
        (*t)("chose " + (b ? b->name() : std::string("none")));
    }
};

// A 1920 x 1080 screen with a canvas of the same reference size, so a button at canvas position
// (x, y) from the centre is under the screen pixel (960 + x, 540 + y).
class ButtonWaitTest : public TestSupport::AppTest {
protected:
    ButtonWaitTest() {
        Engine::Screen::SetResolution(1920, 1080);
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        cam->AddComponent<Engine::Camera>()->set_orthographicSize(5.4f);
        canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        menu = NewMenu("Menu");
    }
    ~ButtonWaitTest() override {
        // The resolution is static and outlives the fixture, so it is put back for the tests that
        // follow.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
        app.mainContext()->Drain();  // reclaims retired frames
        EXPECT_EQ(RoutineFrames::Live(), 0u) << "routine frames leaked";
    }

    Menu* NewMenu(const std::string& name) {
        auto* m = Engine::GameObject::Create(name)->AddComponent<Menu>();
        m->t = &trace;
        return m;
    }
    // Anchors and pivot are all at the centre, so pos is the offset of the button's centre from
    // the canvas centre. Each button covers 200 x 100, so positions used together must lie further
    // apart than that for a tap to hit just one.
    Button* AddButton(const std::string& name, Vector2 pos) {
        auto* g = Engine::GameObject::Create(name, canvas->transform());
        g->AddComponent<Engine::UI::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos,
                                                          {200, 100});
        auto* image = g->AddComponent<Engine::UI::Image>();
        auto* b = g->AddComponent<Button>();
        b->targetGraphic = image;
        return b;
    }
    // A button at (300, -200) gives (1260, 340). The cast relies on the RectTransform that
    // AddButton puts on each button; with a plain transform it would give null.
    static Vector2 ScreenPoint(const Button* b) {
        auto p = dynamic_cast<Engine::UI::RectTransform*>(b->transform())->anchoredPosition();
        return {960 + p.x, 540 + p.y};
    }
    // Taps the points in order through the scripted input stream, then lets two frames pass.
    void Taps(const std::vector<Vector2>& points) {
        // Each line reads time, "tap", x, y. The taps start at 0.1 s and are 0.2 s apart, so three
        // of them come at 0.1, 0.3 and 0.5 s.
        std::string text;
        for (size_t i = 0; i < points.size(); ++i)
            text += std::to_string(0.1 + 0.2 * double(i)) + " tap " + std::to_string(points[i].x) + " " +
                    std::to_string(points[i].y) + "\n";
        auto script = Engine::ScriptedInput::Parse(text);
        double time = 0;
        // The cap of 600 frames, ten seconds of script time, keeps a script that never finishes
        // from hanging the test.
        for (int i = 0; i < 600 && !script.finished(); ++i, time += 1.0 / 60) {
            script.Feed(time, Engine::InputQueue::Main(), Engine::Screen::width(), Engine::Screen::height());
            Frames(1);
        }
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(script.finished());
        Frames(2);
    }

    Engine::UI::Canvas* canvas;
    Menu* menu;
};

}  // namespace

TEST_F(ButtonWaitTest, WaitClickResumesInsideTheTapAndLeavesTheButton) {
    auto* play = AddButton("Play", {300, -200});
    PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::WaitPlay>(menu, play));
    // The routine runs up to its first wait inside the call that starts it, so its listener is
    // already there.
    EXPECT_EQ(play->onClick.listenerCount(), 1);
    // Added after the wait's listener, so it runs after the waiting routine in the same click.
    play->onClick.AddListener([&] { trace("other sees " + std::to_string(play->onClick.listenerCount())); });

    // The first tap misses, as the button covers x 1160 to 1360 and y 290 to 390. The second
    // resumes the routine, which has removed its listener by the time the other one counts, so
    // that one sees 1 and not 2. The third reaches only the other listener.
    Taps({{100, 100}, ScreenPoint(play), ScreenPoint(play)});
    EXPECT_EQ(trace.Joined(), "waiting,play clicked,other sees 1,other sees 1");
    EXPECT_EQ(play->onClick.listenerCount(), 1);
}

TEST_F(ButtonWaitTest, FirstClickedButtonWinsAndNoListenerRemains) {
    std::vector<Button*> b{AddButton("A", {-500, 0}), AddButton("B", {0, 0}), AddButton("C", {500, 0})};
    struct Case {
        // The numbers in listed, taps and winner are all indices into b, so a winner of 2 means C
        // even where C is the only button listed.
        const char* name;
        std::vector<int> listed;
        std::vector<int> taps;
        int winner;
    };
    const Case cases[] = {
        {"three buttons, B then A then C", {0, 1, 2}, {1, 0, 2}, 1},
        {"a button listed twice", {0, 0, 1}, {0, 1}, 0},
        {"a tap on an unlisted button first", {2}, {0, 2, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.Clear();
        std::vector<Button*> listed;
        for (int i : c.listed) listed.push_back(b[i]);
        std::vector<Vector2> taps;
        for (int i : c.taps) taps.push_back(ScreenPoint(b[i]));
        PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::Choose>(menu, listed));
        Taps(taps);
        // The menu keeps its last choice from case to case; as neighbouring cases have different
        // winners, a stale value could not pass here.
        EXPECT_EQ(menu->chosen, b[c.winner]);
        EXPECT_EQ(trace.Joined(), "choosing,chose " + b[c.winner]->name());
        // This covers the losing buttons too, and the one listed twice, which must not keep a
        // second listener.
        for (auto* button : b) EXPECT_EQ(button->onClick.listenerCount(), 0) << button->name();
    }
}

TEST_F(ButtonWaitTest, NoButtonsCompletesAtOnceAndMissingButtonsFail) {
    PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::Choose>(menu, std::vector<Button*>{}));
    EXPECT_EQ(trace.Joined(), "choosing,chose none");

    auto* a = AddButton("A", {0, 0});
    // The call itself does not throw: the failure is stored in the promise and comes out at
    // GetResult. The valid button stands first in the list, and still no listener may stay on it.
    auto p = UIPromise::WaitClickAsync({a, nullptr});
    ASSERT_TRUE(p.IsCompleted());
    EXPECT_THROW(p.GetAwaiter()->GetResult(), std::invalid_argument);
    EXPECT_EQ(a->onClick.listenerCount(), 0);

    // Through the runner the failure reaches the log as unhandled.
    PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::WaitPlay>(menu, nullptr));
    auto lines = log.Lines(Engine::LogLevel::Exception);
    // Exactly one line: the failure read through GetResult above must not have been logged as
    // well.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ButtonExtension.WaitClickAsync: the button is null or destroyed"),
              std::string::npos);
}

// A terminated wait never resumes, even when clicked before its frame is reclaimed, and once
// posted work has run its listeners are off the buttons.
TEST_F(ButtonWaitTest, TerminatedWaitsLeaveTheirButtons) {
    enum class Kind { CancelAll, DestroyOwner, Restart, TerminatePromise };
    const std::pair<Kind, const char*> kinds[] = {{Kind::CancelAll, "cancel all"},
                                                  {Kind::DestroyOwner, "destroy the owner"},
                                                  {Kind::Restart, "restart"},
                                                  {Kind::TerminatePromise, "terminate the promise"}};
    auto* play = AddButton("Play", {0, 300});
    auto* yes = AddButton("Yes", {-300, 0});
    auto* no = AddButton("No", {300, 0});
    // One digit per button in the order play, yes, no, so "111" means that each has one listener.
    auto counts = [&] {
        return std::to_string(play->onClick.listenerCount()) + std::to_string(yes->onClick.listenerCount()) +
               std::to_string(no->onClick.listenerCount());
    };
    for (auto [kind, name] : kinds) {
        SCOPED_TRACE(name);
        trace.Clear();
        auto* owner = NewMenu(name);
        // Called directly, without the runner, so that the test holds the promises and can
        // terminate them itself.
        if (kind == Kind::TerminatePromise) {
            auto wait = owner->WaitPlay(play);
            auto choice = owner->Choose({yes, no});
            ASSERT_EQ(counts(), "111");
            wait.Terminate();
            choice.Terminate();
        } else {
            PromiseExtension::Promise(owner->gameObject(), RoutineOf<&Menu::WaitPlay>(owner, play));
            PromiseExtension::Promise(owner->gameObject(),
                                      RoutineOf<&Menu::Choose>(owner, std::vector{yes, no}));
            ASSERT_EQ(counts(), "111");
            if (kind == Kind::CancelAll) PromiseExtension::CancelAllPromises(owner->gameObject());
            // Destroyed immediately, not at the end of a frame, because the check for retired
            // frames follows without a frame in between.
            if (kind == Kind::DestroyOwner) Engine::DestroyImmediate(owner->gameObject());
            // Starting the same method on the same object again replaces the run still waiting
            // there. The new run begins at once, before the old frame is reclaimed.
            if (kind == Kind::Restart) {
                PromiseExtension::Promise(owner->gameObject(), RoutineOf<&Menu::WaitPlay>(owner, play));
                PromiseExtension::Promise(owner->gameObject(),
                                          RoutineOf<&Menu::Choose>(owner, std::vector{yes, no}));
            }
        }
        EXPECT_GT(RoutineFrames::Retired(), 0u);  // terminated, not yet reclaimed
        // After a restart the new runs would rightly answer these clicks, so that case is clicked
        // only after the drain.
        if (kind != Kind::Restart) {
            play->onClick.Invoke();
            yes->onClick.Invoke();
            EXPECT_EQ(trace.Joined(), "waiting,choosing");
        }
        app.mainContext()->Drain();
        EXPECT_EQ(RoutineFrames::Retired(), 0u);
        if (kind == Kind::Restart) {
            EXPECT_EQ(counts(), "111");  // only the new runs listen
            // Clicked in the opposite order to the starts, so the trace shows each click resuming
            // its own routine.
            no->onClick.Invoke();
            play->onClick.Invoke();
            EXPECT_EQ(trace.Joined(), "waiting,choosing,waiting,choosing,chose No,play clicked");
        }
        EXPECT_EQ(counts(), "000");
        // In the DestroyOwner round the owner is already gone and the pointer must not be used
        // again.
        if (kind != Kind::DestroyOwner) Engine::DestroyImmediate(owner->gameObject());
    }
}

// The buttons die first; reclaiming the waits afterwards must not touch them.
TEST_F(ButtonWaitTest, ButtonsDestroyedBeforeTheWaitIsReclaimed) {
    auto* play = AddButton("Play", {0, 300});
    auto* yes = AddButton("Yes", {-300, 0});
    PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::WaitPlay>(menu, play));
    // Play is in both waits, so two suspended routines refer to the same button when it is
    // destroyed.
    PromiseExtension::Promise(menu->gameObject(), RoutineOf<&Menu::Choose>(menu, std::vector{yes, play}));
    Engine::Destroy(play->gameObject());
    Engine::Destroy(yes->gameObject());
    // Lets the buttons go while both routines are still suspended; the menu is destroyed only
    // afterwards, which ends the waits with their buttons already gone.
    Frames(1);
    Engine::Destroy(menu->gameObject());
    Frames(2);
    // Neither destruction may resume a routine, so nothing follows the two opening entries.
    EXPECT_EQ(trace.Joined(), "waiting,choosing");
}
