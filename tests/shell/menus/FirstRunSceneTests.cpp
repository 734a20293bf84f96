/*
 * Plays the first-run scene by tapping through its three pages and checks the slides, the continue
 * button and the saved flag that sends later runs directly to the menu. The fixture reads the
 * scene controller's own page and button objects, while input goes through real screen taps.
 * Timing is counted in frames of a sixtieth of a second, so a test must let a slide finish before
 * its next tap can count. The debug-build variant repeats the walk with the on-screen console
 * lying over the button.
 */
#include "shell/controllers/DebugConsole.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/debugging/DebugScene.h"
#include "shell/initialization/InitializationScene.h"
#include "shell/initialization/InitializationSceneController.h"
#include "shell/saves/SavesController.h"
#include "tests/shell/GameTestSupport.h"

namespace {

using Pigmo::Initialization::Controllers::InitializationSceneController;

class FirstRunSceneTest : public ShellTests::GameTest {
protected:
    FirstRunSceneTest() : GameTest(640, 360) {}
    InitializationSceneController* Controller() {
        return app.FindObjectOfType<InitializationSceneController>(true);
    }
    // Zero is in place, 1920 is one page width to the right, and a page that is leaving has a
    // negative value.
    float PageX(int i) { return Controller()->_pageRectTransforms[size_t(i)]->anchoredPosition().x; }
    bool PageShown(int i) { return Controller()->_pageRectTransforms[size_t(i)]->gameObject()->activeSelf(); }
    bool ContinueShown() { return Controller()->_continueButton->gameObject()->activeSelf(); }
    // Taps use the 1920 by 1080 layout, not the 640 by 360 pixels the fixture renders at.
    void TapContinue() { Tap(960, 140); }
    Pigmo::Controllers::Saves::SavesController* Saves() {
        return root->GetComponentInChildren<Pigmo::Controllers::Saves::SavesController>(true);
    }
};

TEST_F(FirstRunSceneTest, PagesSlideInTurnAndTheFlagIsSavedBeforeTheMenu) {
    app.LoadScene(Pigmo::Initialization::kInitializationScene);
    Frames(1);
    EXPECT_TRUE(PageShown(0));
    EXPECT_FALSE(ContinueShown()) << "the first page takes its 0.5 s first";
    // That makes 21 frames, or 0.35 s, still short of the 0.5 s hold; the 12 after it make 33
    // frames, or 0.55 s, just past it.
    Frames(20);
    EXPECT_FALSE(ContinueShown());
    Frames(12);
    EXPECT_TRUE(ContinueShown());
    Shot("firstrun-page1");

    for (int page = 1; page < 3; ++page) {
        SCOPED_TRACE(page);
        TapContinue();
        EXPECT_FALSE(ContinueShown());
        EXPECT_TRUE(PageShown(page));
        Frames(13);  // about half way
        EXPECT_GT(PageX(page), 0);
        EXPECT_LT(PageX(page), 1920);
        // With the new page at 900, for example, the old one must be at -1020, so no gap or
        // overlap shows between them.
        EXPECT_NEAR(PageX(page - 1), PageX(page) - 1920, 1) << "the two pages move together";
        TapContinue();  // while the page moves: nothing
        Frames(20);
        EXPECT_FLOAT_EQ(PageX(page), 0);
        EXPECT_FALSE(PageShown(page - 1)) << "the page that left is put away";
        EXPECT_TRUE(ContinueShown());
        Shot("firstrun-page" + std::to_string(page + 1));
    }
    EXPECT_FALSE(Saves()->GetMainData()->offerShown);
    TapContinue();
    // No frame is run explicitly between the tap and this check: the flag must be set by the tap
    // itself, not once the menu has loaded.
    EXPECT_TRUE(Saves()->GetMainData()->offerShown);
    ASSERT_TRUE(SettleOn(Pigmo::Initialization::kMainMenuScene));
    // Reads the saves again, so the flag checked next comes from storage and not from the object
    // the tap changed.
    Saves()->LoadAll();
    EXPECT_TRUE(Saves()->GetMainData()->offerShown) << "saved, not only in memory";
    Frames(60);
    Shot("mainmenu");
}

TEST_F(FirstRunSceneTest, LaterRunsGoStraightToTheMenu) {
    // Changes the loaded data in place, before the scene opens and reads it.
    Saves()->GetMainData()->offerShown = true;
    app.LoadScene(Pigmo::Initialization::kInitializationScene);
    Frames(1);
    EXPECT_FALSE(PageShown(0));
    EXPECT_FALSE(loading->IsLoadingCompleted()) << "the menu started loading at once";
    ASSERT_TRUE(SettleOn(Pigmo::Initialization::kMainMenuScene));
}

// A debug build: the on-screen console covers the bottom of the screen and must let taps through.
class DebugBuildFirstRunTest : public FirstRunSceneTest {
protected:
    // The base constructor has already built the app object, so its debugging controller exists
    // and can be given a debug build info before the scene loads.
    DebugBuildFirstRunTest() {
        auto* debugging = root->GetComponentInChildren<Pigmo::Debugging::DebuggingController>(true);
        debugging->_buildInfo = std::make_shared<Tavo::Core::App::BuildInfo>();
        debugging->_buildInfo->buildType = Tavo::Core::App::BuildType::Debug;
    }
};

TEST_F(DebugBuildFirstRunTest, TapsUnderTheDebugConsoleReachThePagesAndTheMenu) {
    app.LoadScene(Pigmo::Initialization::kInitializationScene);
    Frames(40);
    auto* console = root->GetComponentInChildren<Pigmo::Debugging::DebugConsole>(true);
    ASSERT_TRUE(console && console->gameObject()->activeInHierarchy()) << "the console is up";
    for (int page = 1; page < 3; ++page) {
        TapContinue();  // y 140 of 1080: under the console
        EXPECT_TRUE(PageShown(page)) << page;
        // Lets the slide end and the continue button return; a tap during the slide would be
        // ignored and the walk would fall a page behind.
        Frames(40);
    }
    TapContinue();
    ASSERT_TRUE(SettleOn(Pigmo::Initialization::kMainMenuScene));
    Frames(60);
    Shot("mainmenu-debug");
    Tap(1760, 120);  // the Debug button, lower right
    EXPECT_TRUE(SettleOn(Pigmo::Debugging::kDebugScene, 600));
}

}  // namespace
