/*
 * Checks the main menu from its moving background to its windows. Sky and snow movement is first
 * tested as plain functions over tables of numbers, then the snow is run on real objects frame by
 * frame. The menu tests open the full scene, tap its buttons and answer the parental gate by
 * reading the sum from its label, either invoking an answer's click or tapping where it is drawn.
 * URLs that would be opened are collected in a list, and the platform is switched per case and put
 * back afterwards.
 */
#include <cstdio>

#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/mainmenu/CrossPromoWindow.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/mainmenu/SkyController.h"
#include "shell/mainmenu/SnowController.h"
#include "shell/ui/windows/parental/ParentalWindow.h"
#include "shell/ui/windows/settings/SettingsWindow.h"
#include "tests/shell/GameTestSupport.h"

namespace {

using Pigmo::MainMenu::CrossPromoWindow;
using Pigmo::MainMenu::SkyController;
using Pigmo::MainMenu::SnowController;

TEST(SkyController, ChildrenWrapAroundTheArea) {
    struct Case {
        Engine::Vector3 from;
        float v, dt;
        Engine::Vector3 to;
    } cases[] = {
        {{20.2f, 0, 0}, 1, 0.1f, {-20.2f, 0, 0}},  // leaves on the right, comes back on the left
        {{0, 0, 3}, 2, 0.5f, {1, 0, 0}},           // plain drift; z flattened
        {{0, 11, 0}, 0, 0.1f, {0, -9.5f, 0}},      // kept inside vertically
        {{-20.25f, -10.25f, 0}, 0, 0, {-20.25f, -10.25f, 0}},
    };
    for (auto& c : cases) {
        // The area is 40.5 by 20.5 around the origin, so its edges are at 20.25 and 10.25. In the
        // first case 20.2 + 1 * 0.1 = 20.3 is past the right edge, and 20.3 - 40.5 = -20.2. In the
        // third, height 11 becomes 11 - 20.5 = -9.5. The last case lies exactly on the lower edges
        // and stays there.
        auto got = SkyController::Wrap(c.from, c.v, c.dt, {40.5f, 20.5f});
        EXPECT_NEAR(got.x, c.to.x, 1e-3f);
        EXPECT_NEAR(got.y, c.to.y, 1e-3f);
        EXPECT_EQ(got.z, 0);
    }
    // Speed and time would move x to 4, so a result of 3 shows that the drift is skipped as well
    // as the wrapping.
    EXPECT_EQ(SkyController::Wrap({3, 4, 0}, 1, 1, {0, 0}).x, 3) << "an empty area moves nothing";
}

TEST(SnowController, FlakesFallAndComeBackInAtTheTop) {
    struct Case {
        float y, fall, dt, to;
    } cases[] = {
        {2, 0.5f, 2, 1},          // plain fall
        {-5.5f, 0.5f, 1, 5.5f},   // out at the bottom, in at the top of an area 11.5 high
        {-5.7f, 0.4f, 0.5f, 5.6f},
        {3, 0.5f, 0, 3},          // no time, no move
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.y);
        SnowController::Flake f{1.5f, c.y, c.fall, 0};
        // The lower edge is at -5.75. In the second case -5.5 - 0.5 * 1 = -6 is below it, so 11.5
        // is added and the flake is at 5.5; in the third, -5.7 - 0.2 = -5.9 becomes 5.6. Overshoot
        // is kept, so flakes do not bunch up on the top edge.
        auto got = SnowController::Step(f, c.dt, {20, 11.5f});
        EXPECT_NEAR(got.y, c.to, 1e-3f);
        // The fall leaves baseX alone: the sway swings around it, and a changed base would let
        // flakes wander sideways.
        EXPECT_EQ(got.baseX, 1.5f);
    }
    EXPECT_EQ(SnowController::Step({0, 3, 1, 0}, 1, {20, 0}).y, 3) << "an empty area moves nothing";
}

class SnowTest : public TestSupport::AppTest {};

TEST_F(SnowTest, FlakesDriftSidewaysWhileTheyFallInsideTheArea) {
    Engine::GameObject* snow;
    {
        Engine::App::BuildScope scope(app);
        snow = Engine::GameObject::Create("Snow");
        for (int i = 0; i < 3; ++i)
            Engine::GameObject::Create("Flake", snow->transform())
                ->transform()
                ->set_localPosition({-5.0f + 5 * i, 4, 0});
    }
    auto* controller = AddConfigured<SnowController>(snow, [](SnowController& c) {
        // Equal ends leave a single possible fall speed, which the exact height check below relies
        // on.
        c._fallRange = {0.5f, 0.5f};
        c._swayAmplitude = 0.3f;
        c._swayPeriod = 4;
    });
    // The controller gathers its flakes from the children during this first frame, and that frame
    // already counts as fall time.
    Frames(1);
    ASSERT_EQ(controller->flakes().size(), 3u);
    float minX[3], maxX[3];
    for (int i = 0; i < 3; ++i) minX[i] = maxX[i] = snow->transform()->GetChild(i)->localPosition().x;
    // With the first frame this is 241 frames, so each flake should be at 4 - 0.5 * (4 + 1/60),
    // about 1.99, and none has reached the bottom edge yet.
    Frames(60 * 4);  // one sway, 2 units of fall
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(snow->transform()->GetChild(i)->localPosition().y, 4 - 0.5f * (4 + 1.0f / 60), 0.02f);
    // Sixty samples four frames apart cover 240 frames, one full sway of 4 s, so both extremes are
    // met wherever in the sway a flake starts. The full swing is 0.6, and asking for more than 0.4
    // leaves room for samples that miss the exact peaks.
    for (int k = 0; k < 60; ++k) {
        Frames(4);
        for (int i = 0; i < 3; ++i) {
            float x = snow->transform()->GetChild(i)->localPosition().x;
            minX[i] = std::min(minX[i], x);
            maxX[i] = std::max(maxX[i], x);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(maxX[i] - minX[i], 0.4f) << "sways";
        EXPECT_GE(minX[i], -5.0f + 5 * i - 0.3f - 1e-3f);
        EXPECT_LE(maxX[i], -5.0f + 5 * i + 0.3f + 1e-3f);
    }
    // Long after, every flake is still inside the area.
    Frames(60 * 30);
    // Thirty seconds at 0.5 units a second are 15 units of fall, more than the area's height of
    // 11.5, so each flake has come back in at the top at least once.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(snow->transform()->GetChild(i)->localPosition().y), 11.5f / 2 + 1e-3f);
}

class MainMenuTest : public ShellTests::GameTest {
protected:
    MainMenuTest() {
        // Keeps the test from opening a browser and records each address in order.
        Engine::Platform::SetUrlOpenerForTests([this](const std::string& url) { opened.push_back(url); });
        app.LoadScene(Pigmo::MainMenu::kMainMenuScene);
        Frames(2);
        window = app.FindObjectOfType<CrossPromoWindow>(true);
        parental = root->GetComponentInChildren<Pigmo::Controllers::Parental::ParentalController>(true);
    }
    ~MainMenuTest() override {
        // The opener captures this fixture and is held globally, so it has to be removed before
        // the fixture is gone. The platform is global too and would leak into later tests.
        Engine::Platform::SetUrlOpenerForTests({});
        Engine::Platform::SetCurrentPlatform(platform);
    }
    void OpenWindow() {
        Tap(160, 940);  // the cross-promotion button, top left
        Frames(40);
    }
    // Taps the gate's button holding the sum (or another one).
    void Answer(bool correct) {
        auto& gate = *parental->_window;
        int a = 0, b = 0;
        // A fatal assertion here leaves only this helper, and the calling test goes on to its own
        // expectations.
        ASSERT_EQ(std::sscanf(gate._taskLabel->text().c_str(), "%d + %d", &a, &b), 2)
            << gate._taskLabel->text();
        for (auto& button : gate.buttons()) {
            auto* label = button->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
            // Hidden buttons are passed over, so a wrong answer is picked from those the child
            // could really press.
            if (!label || !button->gameObject()->activeInHierarchy()) continue;
            // For "3 + 4", true selects the button reading 7 and false selects the first visible
            // one reading anything else.
            if ((label->text() == std::to_string(a + b)) == correct) {
                button->onClick.Invoke();
                return;
            }
        }
        FAIL() << "no such answer on the gate";
    }
    std::vector<std::string> opened;
    CrossPromoWindow* window = nullptr;
    Pigmo::Controllers::Parental::ParentalController* parental = nullptr;
    // Read when the fixture is constructed, before a test can switch the platform, so it holds the
    // value to restore.
    Engine::RuntimePlatform platform = Engine::Platform::CurrentPlatform();
};

TEST_F(MainMenuTest, CloseButtonPopsInAfterTheTimer) {
    ASSERT_TRUE(window);
    OpenWindow();
    EXPECT_TRUE(window->IsShowed());
    EXPECT_FALSE(window->_closeButton->gameObject()->activeSelf());
    // With the 40 frames in OpenWindow this is 140 frames, about 2.3 s. The next 120 bring it to
    // 260, about 4.3 s, which is past the 3.5 s that timer and pop take together.
    Frames(100);
    EXPECT_FALSE(window->_closeButton->gameObject()->activeSelf()) << "still waiting for the timer";
    Frames(120);  // past the 3 s timer and the 0.5 s pop
    EXPECT_TRUE(window->_closeButton->gameObject()->activeSelf());
    EXPECT_NEAR(window->_closeButton->transform()->localScale().x, 1, 1e-3f);
    Shot("mainmenu-crosspromo");
}

TEST_F(MainMenuTest, DownloadGoesThroughTheParentalGate) {
    struct Case {
        Engine::RuntimePlatform platform;
        bool correct;
        bool windowBack;
        const char* opened;
    } cases[] = {
        {Engine::RuntimePlatform::LinuxPlayer, true, false, ""},
        {Engine::RuntimePlatform::Android, true, false,
         "https://play.example.org/store/apps/details?id=org.example.pigmo.friends"},
        {Engine::RuntimePlatform::Android, false, true, ""},
    };
    // A right answer on Linux opens nothing and leaves the window hidden, on Android it opens the
    // store page, and a wrong answer there opens nothing and brings the window back. An empty
    // expected address stands for no opening at all.
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.platform));
        Engine::Platform::SetCurrentPlatform(c.platform);
        opened.clear();
        OpenWindow();
        window->DownloadButtonClick();
        Frames(40);
        EXPECT_FALSE(window->IsShowed()) << "hidden while the gate asks";
        Answer(c.correct);
        Frames(40);
        EXPECT_EQ(window->IsShowed(), c.windowBack);
        EXPECT_EQ(opened.empty() ? "" : opened[0], std::string(c.opened));
        // The wrong-answer case ends with the window showing, so it is closed here to let each
        // case begin from the same state.
        window->Hide();
        Frames(40);
    }
}

// Reference points the end-to-end autoplay uses too: the gear at (1760, 940); the gate's answers
// in rows of six from x 470 in steps of 196, the first row at y 518 and the second at 342; the
// settings' language tab at (960, 760); English and Russian at (640, 410) and (1280, 410).
TEST_F(MainMenuTest, TheGearOpensTheSettingsBehindTheGateAndTapsSwitchTheLanguage) {
    auto* settings = app.FindObjectOfType<Pigmo::UI::Windows::Settings::SettingsWindow>(true);
    ASSERT_TRUE(settings);
    Engine::UI::Text* title = nullptr;
    // The window holds many texts, so the title is picked by object name; its content changes with
    // the language and could not identify it.
    for (auto* t : settings->gameObject()->GetComponentsInChildren<Engine::UI::Text>(true))
        if (t->name() == "SettingsTitle") title = t;
    ASSERT_TRUE(title);
    for (auto* b : app.FindObjectsOfType<Engine::UI::Button>(true)) {
        if (b->name() == "DebugSceneButton") {
            EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "a release build";
        }
    }

    Shot("mainmenu");
    Tap(1760, 940);
    Frames(30);
    auto& gate = *parental->_window;
    ASSERT_TRUE(gate.IsShowed());
    EXPECT_FALSE(settings->IsShowed());
    int a = 0, b = 0;
    ASSERT_EQ(std::sscanf(gate._taskLabel->text().c_str(), "%d + %d", &a, &b), 2);
    auto buttons = gate.buttons();
    ASSERT_EQ(buttons.size(), 12u);
    // Taps the place where the answer should be drawn, so unlike Answer this also checks the
    // layout. Index 8, for example, is column 2 of the second row: x = 470 + 2 * 196 = 862, y =
    // 342.
    for (size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k]->gameObject()->GetComponentInChildren<Engine::UI::Text>(true)->text() ==
            std::to_string(a + b))
            Tap(470 + 196.0f * float(k % 6), k < 6 ? 518 : 342);
    Frames(40);
    ASSERT_TRUE(settings->IsShowed());

    Tap(960, 760);
    ASSERT_TRUE(settings->_tabObjects[1]->activeInHierarchy());
    Tap(1280, 410);
    // The title is the same text object found at the start, so it must be translated in the open
    // window, not only when the window is next shown.
    EXPECT_EQ(title->text(), "Настройки");
    EXPECT_TRUE(settings->_languageButtons[1]->IsActive());
    Shot("mainmenu-settings-russian");
    // Switching back shows that the change works in both directions and that the first language
    // button becomes active again.
    Tap(640, 410);
    EXPECT_EQ(title->text(), "Settings");
    EXPECT_TRUE(settings->_languageButtons[0]->IsActive());
}

}  // namespace
