/*
 * Checks the gate that asks for a sum before it lets a guarded action run. Build creates the
 * window and its controller and has to come first, because both pointers are null until then.
 * ShowGate hands the controller three callbacks that write to the trace, and the tests then tap a
 * right button, a wrong one or the close button. The trace tells which callback ran, and checks
 * placed between time steps tell when.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/collections/ListExtension.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/ui/windows/parental/ParentalWindow.h"
#include "shell/ui/windows/parental/ParentalWindowTemplate.h"
#include "tests/shell/support/ShellTestSupport.h"

using namespace Pigmo::UI::Windows::Parental;
using Engine::RuntimePlatform;
using Pigmo::Controllers::Parental::ParentalController;

namespace {

// Fixture that pins what the gate depends on outside itself: the platform and the random numbers.
class ParentalGateTest : public ShellTestSupport::UiTest {
protected:
    // The platform is saved before the body replaces it, and the destructor restores it, because
    // it is shared with tests outside this fixture.
    ParentalGateTest() : _platform(Engine::Platform::CurrentPlatform()) {
        Engine::Platform::SetCurrentPlatform(RuntimePlatform::LinuxPlayer);
        // Engine::Random and the list shuffle keep separate generators, so each gets its own fixed
        // seed to make runs repeat.
        Engine::Random::InitState(7);
        Tavo::Core::Collections::ListExtension::ShuffleRandom().Seed(11);
    }
    ~ParentalGateTest() override { Engine::Platform::SetCurrentPlatform(_platform); }

    // The gate and its controller, listed for Linux; the callbacks write to the trace.
    void Build(int buttons = kDefaultGateButtons, Engine::Vector2Int range = {1, 10}) {
        {
            Engine::App::BuildScope scope(app);
            window = BuildParentalWindowWithRange(buttons, range);
            controller = Engine::GameObject::Create("Parental")->AddComponent<ParentalController>();
            controller->_platforms = {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer,
                                      RuntimePlatform::LinuxPlayer};
            controller->_window = window;
        }
        // Initialize runs once the scope has closed and the window and platform list are in place,
        // ahead of the first frame.
        controller->Initialize();
        Frames(1);
    }
    ParentalWindow* BuildParentalWindowWithRange(int buttons, Engine::Vector2Int range) {
        auto* w = BuildParentalWindow(canvas->transform(), buttons);
        // The upper end is exclusive: {1, 10} gives addends from 1 to 9 and sums from 2 to 18.
        w->_numbersRange = range;
        return w;
    }
    void ShowGate() {
        controller->Show([this] { trace("correct"); }, [this] { trace("wrong"); },
                         [this] { trace("close"); });
        Seconds(0.4f);
    }
    // Returns the first active button that holds the right answer when sum is true, or a wrong one
    // when it is false, and null if there is none. With 3 + 4, true finds the label "7" and false
    // any other number.
    Engine::UI::Button* ButtonShowing(bool sum) {
        int answer = window->firstNumber() + window->secondNumber();
        for (auto& b : window->buttons()) {
            auto* label = b->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
            // activeSelf is tested first so that hidden buttons are never parsed. std::stoi throws
            // on text that is not a number, so the visible labels must be numeric.
            if (b->gameObject()->activeSelf() && (std::stoi(label->text()) == answer) == sum) return b.get();
        }
        return nullptr;
    }
    std::vector<int> Labels() {
        std::vector<int> out;
        for (auto& b : window->buttons())
            if (b->gameObject()->activeSelf())
                out.push_back(
                    std::stoi(b->gameObject()->GetComponentInChildren<Engine::UI::Text>(true)->text()));
        return out;
    }

    ParentalWindow* window = nullptr;
    ParentalController* controller = nullptr;

private:
    RuntimePlatform _platform;
};

TEST_F(ParentalGateTest, NumbersAreDistinctAndHoldTheSumOnce) {
    Build(2);
    // Answers lie between 2 and 19, which makes 18 values, so a count of 18 has to use each of
    // them exactly once.
    for (int count : {1, 2, 4, 12, 18}) {
        for (int round = 0; round < 50; ++round) {
            auto numbers = window->GetRandomNumbers(count);
            // The addends are read after the call, so that they belong to the answers just
            // returned.
            int a = window->firstNumber(), b = window->secondNumber();
            ASSERT_GE(a, 1);
            ASSERT_LT(a, 10);
            ASSERT_GE(b, 1);
            ASSERT_LT(b, 10);
            ASSERT_EQ(int(numbers.size()), count);
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), a + b), 1);
            EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size());
            for (int n : numbers) {
                EXPECT_GE(n, 2);
                EXPECT_LT(n, 20);
            }
        }
    }
    // The sum does not always sit in the same place.
    std::set<size_t> places;
    // If the four places are equally likely, 40 rounds miss one of them about once in 25,000
    // tries, and the fixed seeds make the outcome repeat.
    for (int round = 0; round < 40; ++round) {
        auto numbers = window->GetRandomNumbers(4);
        places.insert(
            size_t(std::find(numbers.begin(), numbers.end(), window->firstNumber() + window->secondNumber()) -
                   numbers.begin()));
    }
    EXPECT_EQ(places.size(), 4u);
}

TEST_F(ParentalGateTest, EveryShowingAsksANewQuestionOnTheLabels) {
    Build();
    ShowGate();
    std::string task = window->_taskLabel->text();
    EXPECT_EQ(task,
              std::to_string(window->firstNumber()) + " + " + std::to_string(window->secondNumber()) + " = ");
    auto labels = Labels();
    EXPECT_EQ(labels.size(), size_t(kDefaultGateButtons));
    EXPECT_EQ(std::count(labels.begin(), labels.end(), window->firstNumber() + window->secondNumber()), 1);

    std::set<std::string> tasks{task};
    for (int i = 0; i < 6; ++i) {
        window->Hide();
        Seconds(0.4f);
        // Showing the window directly, without the controller, proves that the window itself picks
        // the question. The label is read with no time step, so it has to be written during Show.
        window->Show();
        tasks.insert(window->_taskLabel->text());
    }
    // Random questions may repeat, so more than three different ones out of seven are enough.
    EXPECT_GT(tasks.size(), 3u);
}

TEST_F(ParentalGateTest, ARightTapIsJudgedAfterTheDelayAndRunsTheGuardedAction) {
    Build();
    ShowGate();
    Tap(ButtonShowing(true));
    EXPECT_EQ(trace.Joined(), "");  // judging: 0.2 s
    // The gate stops waiting as soon as it takes a tap, which is what makes it ignore the next
    // one.
    EXPECT_FALSE(window->IsWaitingForTap());
    Tap(ButtonShowing(false));  // ignored while judging
    Seconds(0.2f);
    EXPECT_EQ(trace.Joined(), "correct");
    EXPECT_FALSE(window->IsShowed());
    EXPECT_FALSE(controller->HasPendingCallbacks());
    Seconds(0.5f);  // the hiding ends: no close callback after an answer
    EXPECT_EQ(trace.Joined(), "correct");
}

TEST_F(ParentalGateTest, AWrongTapClosesTheGateWithoutTheAction) {
    Build();
    ShowGate();
    Tap(ButtonShowing(false));
    Tap(window->_closeButton.get());  // within the judging delay: ignored
    Seconds(0.5f);
    // Neither the ignored tap on the close button nor the end of the hiding adds "close" once an
    // answer has been given.
    EXPECT_EQ(trace.Joined(), "wrong");
    EXPECT_FALSE(window->IsShowed());
}

TEST_F(ParentalGateTest, CloseRunsTheCloseCallbackOnceTheHidingHasEnded) {
    Build();
    ShowGate();
    Tap(window->_closeButton.get());
    // By now the window counts as hidden, but its hiding animation is still running, so the
    // callback has not been called.
    Seconds(0.2f);
    EXPECT_FALSE(window->IsShowed());
    EXPECT_EQ(trace.Joined(), "");
    Seconds(0.4f);
    EXPECT_EQ(trace.Joined(), "close");
    Tap(window->_closeButton.get());  // hidden: nothing more
    Seconds(0.5f);
    EXPECT_EQ(trace.Joined(), "close");
}

TEST_F(ParentalGateTest, AnUnlistedPlatformRunsTheActionAtOnce) {
    Build();
    // WebGL is not in the list from Build. The change comes after Initialize and still counts, so
    // the platform is looked up when Show is called.
    Engine::Platform::SetCurrentPlatform(RuntimePlatform::WebGLPlayer);
    controller->Show([this] { trace("correct"); }, nullptr, [this] { trace("close"); });
    // The action has run inside Show, before any frame, and the close callback is dropped.
    EXPECT_EQ(trace.Joined(), "correct");
    Seconds(0.5f);
    EXPECT_FALSE(window->IsShowed());
    EXPECT_EQ(trace.Joined(), "correct");
}

TEST_F(ParentalGateTest, ANewRequestReplacesThePendingCallbacks) {
    Build();
    controller->Show([this] { trace("first"); }, nullptr, nullptr);
    // The second request arrives while the first is still open, and only its action is left to
    // run. Null is accepted for the other two callbacks.
    controller->Show([this] { trace("second"); }, nullptr, nullptr);
    Seconds(0.4f);
    Tap(ButtonShowing(true));
    Seconds(0.3f);
    EXPECT_EQ(trace.Joined(), "second");
}

TEST_F(ParentalGateTest, TooManyButtonsLeaveTheExtraOnesHidden) {
    Build(20);
    EXPECT_TRUE(log.Contains("20 number buttons but only 18 distinct answers"));
    ShowGate();
    auto labels = Labels();
    // The two buttons without an answer are inactive, so Labels skips them.
    EXPECT_EQ(labels.size(), 18u);
    EXPECT_EQ(std::set<int>(labels.begin(), labels.end()).size(), 18u);
    Tap(ButtonShowing(true));
    Seconds(0.3f);
    EXPECT_EQ(trace.Joined(), "correct");
}

TEST_F(ParentalGateTest, AnEmptyRangeFallsBackToTheDefault) {
    // With an exclusive upper end, {5, 5} holds no number at all, so the addends come from 1 to 9
    // instead.
    Build(4, {5, 5});
    EXPECT_TRUE(log.Contains("[5, 5) is empty"));
    ShowGate();
    EXPECT_GE(window->firstNumber(), 1);
    EXPECT_LT(window->firstNumber(), 10);
    EXPECT_EQ(Labels().size(), 4u);
}

TEST_F(ParentalGateTest, ALabelThatIsNotANumberIsAWrongAnswerAndTheGateGoesOn) {
    Build(4);
    ShowGate();
    auto* label = ButtonShowing(false)->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
    label->set_text("seven");
    // The label goes straight to SelectNumber because ButtonShowing could throw on "seven".
    window->SelectNumber(label);
    Seconds(0.5f);
    EXPECT_EQ(trace.Joined(), "wrong");
    EXPECT_TRUE(log.Contains("\"seven\" is not a number"));

    trace.Clear();
    // Showing the gate again writes new numbers on the labels, "seven" included, so ButtonShowing
    // can parse them again.
    ShowGate();
    Tap(ButtonShowing(true));
    Seconds(0.3f);
    EXPECT_EQ(trace.Joined(), "correct");
}

}  // namespace
