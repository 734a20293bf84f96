/*
 * Drives LoadingController through whole scene changes, a few frames at a time, and checks the
 * order of its steps and the state it ends in. MakeLoader puts a loader with one screen in the
 * persistent scene, and the traced scenes, the screen and the sceneLoaded event all write to one
 * trace, so their order can be compared as a single string. Most tests open a scene directly, call
 * Initialize, and only then ask the loader for another scene. The last test uses the real app
 * object and its fading screen instead.
 */
#include <fmt/format.h>

#include "shell/loading/LoadingController.h"
#include "shell/loading/ProgressLoadingScreen.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using namespace Pigmo::Controllers::Loading;
using Engine::AssetRef;
using Pigmo::UI::LoadingScreens::LoadingScreen;
using Pigmo::UI::LoadingScreens::LoadingScreenType;

// Without an animator a screen is shown and hidden at once, so the trace shows the routine alone.
class TracingScreen : public LoadingScreen {
public:
    // Show, Hide and UpdateView use this without a null check, so it has to be set before the
    // loader touches the screen; MakeLoader does so as it adds the component.
    TestSupport::Trace* trace = nullptr;
    void Show() override {
        (*trace)("show");
        LoadingScreen::Show();
    }
    void Hide() override {
        (*trace)("hide");
        LoadingScreen::Hide();
    }
    // Records the value in place of drawing it. One decimal keeps the text stable for exact
    // comparison, so 0.9f becomes "progress 0.9".
    void UpdateView(float p) override { (*trace)(fmt::format("progress {:.1f}", p)); }
};

class LoadingControllerTest : public ShellTests::ShellTest {
protected:
    LoadingControllerTest() {
        // This also hears scenes opened directly with app.LoadScene, which is why tests that
        // examine the trace as a whole clear it after their set-up.
        app.sceneLoaded.Subscribe([this](Engine::Scene& s) { trace("loaded " + s.name()); });
        RegisterTracedScene("Test/A");
        RegisterTracedScene("Test/B");
        RegisterTracedScene("Test/C");
        RegisterScene("Test/NoController", [](Engine::Scene&) { Engine::GameObject::Create("Nothing"); });
    }
    // The persistent scene keeps the loader alive while the scenes around it are unloaded. Pass
    // false for a plain LoadingScreen when the test asks the screen for its state and not for a
    // trace.
    void MakeLoader(bool tracedScreen) {
        Engine::App::BuildScope scope(app, &app.persistentScene());
        auto* go = Engine::GameObject::Create("Loading");
        loader = go->AddComponent<LoadingController>();
        loader->_menuFallback = AssetRef("Test/A");
        auto* screenObject = Engine::GameObject::Create("Screen", go->transform());
        screenObject->SetActive(false);  // found while inactive too
        if (tracedScreen)
            screenObject->AddComponent<TracingScreen>()->trace = &trace;
        else
            screenObject->AddComponent<LoadingScreen>();
    }
    LoadingController* loader = nullptr;
};

TEST_F(LoadingControllerTest, RoutineRunsItsStepsInOrder) {
    MakeLoader(true);
    app.LoadScene("Test/A");
    loader->Initialize();
    int started = 0;
    loader->OnSceneLoadingStarted.Subscribe([&] { ++started; });
    trace.Clear();
    loader->LoadScene(AssetRef("Test/B"));
    // The event fires inside LoadScene and the completed flag drops there too, before a single
    // frame has run.
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(loader->IsLoadingCompleted());
    Frames(10);
    // The screen is up before the old scene goes, Transition stands between the two scenes, and
    // the screen hides only after the new controller has initialised. The last progress reported
    // is 0.9, not 1.0.
    EXPECT_EQ(trace.Joined(),
              "show,unload Test/A,loaded Transition,progress 0.0,progress 0.5,progress 0.9,"
              "loaded Test/B,init Test/B,hide");
    EXPECT_TRUE(loader->IsLoadingCompleted());
    EXPECT_EQ(loader->currentSceneReference(), AssetRef("Test/B"));
}

TEST_F(LoadingControllerTest, ScreenWaitsForTheControllerToLetItGo) {
    MakeLoader(true);
    RegisterTracedScene("Test/Slow", [this](ShellTests::TracingSceneController& c) {
        // The hold is set from inside the scene controller's initialisation, after the scene has
        // loaded and before the routine reaches its hide step.
        c.onInitialize = [this] { loader->SetLoadingScreenCanBeHided(false); };
    });
    app.LoadScene("Test/A");
    loader->Initialize();
    loader->LoadScene(AssetRef("Test/Slow"));
    Frames(20);
    // Twenty frames are twice what the step-order test allows for a whole load, so a missing
    // "hide" here means the screen is being held and not merely late.
    EXPECT_EQ(trace.calls.back(), "init Test/Slow");
    loader->SetLoadingScreenCanBeHided(true);
    Frames(2);
    EXPECT_EQ(trace.calls.back(), "hide");
}

TEST_F(LoadingControllerTest, NewestOfTwoOverlappingLoadsWins) {
    MakeLoader(true);
    app.LoadScene("Test/A");
    loader->Initialize();
    trace.Clear();
    loader->LoadScene(AssetRef("Test/B"));
    Frames(2);  // B's scene load is in flight
    // Guards the premise: had B already loaded, the two requests would not overlap and the rest
    // would prove nothing.
    ASSERT_EQ(trace.Joined().find("loaded Test/B"), std::string::npos);
    loader->LoadScene(AssetRef("Test/C"));
    Frames(12);
    std::string t = trace.Joined();
    EXPECT_EQ(t.find("loaded Test/B"), std::string::npos) << t;
    EXPECT_EQ(t.find("init Test/B"), std::string::npos) << t;
    // The two entries must be adjacent, so nothing left over from B's routine may write between
    // C's initialisation and the hide.
    EXPECT_NE(t.find("init Test/C,hide"), std::string::npos) << t;
    EXPECT_EQ(loader->currentSceneReference(), AssetRef("Test/C"));
    EXPECT_EQ(app.activeScene().name(), "Test/C");
}

TEST_F(LoadingControllerTest, LoadRequestedFromTheNewControllersInitializeTakesOver) {
    MakeLoader(true);
    RegisterTracedScene("Test/Redirect", [this](ShellTests::TracingSceneController& c) {
        // The second request arrives while the first routine is still in its initialise step. When
        // that call returns, the first routine must not go on to record Test/Redirect as current
        // or finish in place of the new load.
        c.onInitialize = [this] { loader->LoadScene(AssetRef("Test/B")); };
    });
    app.LoadScene("Test/A");
    loader->Initialize();
    loader->LoadScene(AssetRef("Test/Redirect"));
    Frames(20);
    EXPECT_EQ(app.activeScene().name(), "Test/B");
    EXPECT_EQ(loader->currentSceneReference(), AssetRef("Test/B"));
    EXPECT_TRUE(loader->IsLoadingCompleted());
}

TEST_F(LoadingControllerTest, MissingSceneShowsTheFailureAndReturnsToTheMenu) {
    MakeLoader(true);
    // Starts on B, not on the fallback scene A, so ending on A proves a real return to the menu
    // and not that nothing moved.
    app.LoadScene("Test/B");
    loader->Initialize();
    loader->LoadScene(AssetRef("Test/Missing"));
    Frames(20);
    EXPECT_TRUE(log.Contains("[LoadingController] Test/Missing: the scene did not load"));
    EXPECT_EQ(app.activeScene().name(), "Test/A");
    EXPECT_TRUE(loader->IsLoadingCompleted());
}

TEST_F(LoadingControllerTest, SceneWithoutControllerKeepsTheScreenWithAnError) {
    MakeLoader(false);
    app.LoadScene("Test/A");
    loader->Initialize();
    loader->LoadScene(AssetRef("Test/NoController"));
    Frames(20);
    EXPECT_TRUE(log.Contains("has no scene controller"));
    EXPECT_TRUE(loader->loadingScreens()[0]->IsShowed());
    EXPECT_FALSE(loader->IsLoadingCompleted());
}

TEST_F(LoadingControllerTest, UnknownScreenTypeLoadsNothingAndReloadBeforeAnyLoadDoesNothing) {
    MakeLoader(true);
    app.LoadScene("Test/A");
    loader->Initialize();
    // Test/A was opened through the app and not through the loader, so there is no load to repeat.
    loader->ReloadCurrentScene();
    // The cast makes a type that no screen carries. The request is dropped before the current
    // scene is touched, so A is still active after frames enough for a full load.
    loader->LoadScene(AssetRef("Test/B"), LoadingScreenType(7));
    Frames(10);
    EXPECT_EQ(app.activeScene().name(), "Test/A");
    EXPECT_TRUE(log.Contains("no loading screen of type 7"));
}

// The game's own screen: its animator fades it in and out; the bar follows the load.
TEST_F(LoadingControllerTest, GameScreenFadesAndItsBarFollowsTheLoad) {
    auto* root = Pigmo::Controllers::BuildAppObject(app);
    app.LoadScene("Test/A");
    auto* real = root->GetComponentInChildren<LoadingController>(true);
    // Gives the app object's controllers the frame in which they initialise, before the loader is
    // used.
    Frames(1);
    auto* screen = root->GetComponentInChildren<Pigmo::UI::LoadingScreens::ProgressLoadingScreen>(true);
    real->LoadScene(AssetRef("Test/B"));
    float maxProgress = 0;
    bool sawShowed = false, turned = false;
    // The limit of 120 frames makes a stuck load fail the expectation below instead of hanging the
    // test.
    for (int i = 0; i < 120 && !real->IsLoadingCompleted(); ++i) {
        // Taken before the frame and compared after it, and counted only while the screen is
        // shown, so turning on a hidden screen does not pass.
        auto angle = screen->_spinner->localRotation();
        Frames(1);
        maxProgress = std::max(maxProgress, screen->progress());
        sawShowed |= screen->IsShowed();
        turned |= screen->IsShowed() && !(screen->_spinner->localRotation() == angle);
    }
    EXPECT_TRUE(real->IsLoadingCompleted());
    EXPECT_TRUE(sawShowed);
    EXPECT_TRUE(turned);
    EXPECT_FALSE(screen->IsShowed());
    EXPECT_FLOAT_EQ(maxProgress, 0.9f);
    EXPECT_EQ(app.activeScene().name(), "Test/B");

    // Faded out, the spinner rests: turning unseen would recomposite the whole screen each frame.
    Frames(60);
    auto rest = screen->_spinner->localRotation();
    Frames(10);
    EXPECT_TRUE(screen->_spinner->localRotation() == rest);
}

}  // namespace
