/*
 * Checks how tutorials start, advance, finish and get recorded, using a real TutorialsController
 * with saves kept in memory. The fixture puts the controller in the persistent scene and binds it
 * and the saves in the container, where the tutorial components reach them. Tests then drive
 * either a Tutorial or a MinigameTutorialController and read the outcome from the completed ids,
 * the save count or a trace of calls. The last test steps frames of 0.025 s to follow the help
 * timer.
 */
#include <gtest/gtest.h>

#include "shell/controllers/tutorials/TutorialsController.h"
#include "shell/tutorials/MinigameTutorialController.h"
#include "shell/tutorials/TutorialBase.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Controllers::Tutorials;
using namespace Pigmo::Tutorials;
using namespace Pigmo::Tutorials::Minigames;
using Pigmo::Configs::Tutorials::TutorialConfig;
using Pigmo::Configs::Tutorials::TutorialConfigPtr;

namespace {

// Keeps the records in memory and counts saves of the main one.
class MemorySaves : public Pigmo::Controllers::Saves::SavesControllerBase {
public:
    // Created up front and shared with the tests, which read completedTutorials straight from it
    // after the controller has written there.
    std::shared_ptr<Pigmo::Configs::Saves::Main::MainData> main =
        std::make_shared<Pigmo::Configs::Saves::Main::MainData>();
    int mainSaves = 0;
    std::shared_ptr<Pigmo::Configs::Saves::Main::MainData> GetMainData() override { return main; }
    void SaveMainData() override { ++mainSaves; }
    // Settings and progress have no record here, so code run under this fixture must not need
    // them.
    std::shared_ptr<Pigmo::Configs::Saves::Settings::SettingsData> GetSettingsData() override {
        return nullptr;
    }
    void SaveSettingsData() override {}
    std::shared_ptr<Pigmo::Configs::Saves::Progress::ProgressData> GetProgressData() override {
        return nullptr;
    }
    void SaveProgressData() override {}
    void LoadAll() override {}
    void SaveAll() override {}
    void ClearAll() override {}
};

// Fills in the id alone, which is the value that ends up in completedTutorials.
TutorialConfigPtr Config(std::string id) {
    auto c = std::make_shared<TutorialConfig>();
    c->_id = std::move(id);
    return c;
}

// Writes each call to a trace instead of acting on it, so a test can compare the exact order of
// calls as one joined string. The trace pointer must be set before any of these methods run, since
// they use it without a check.
class RecordingTutorial : public MinigameTutorialBase {
public:
    TestSupport::Trace* trace = nullptr;
    void Initialize() override { (*trace)("init"); }
    void StartTutorial() override { (*trace)("start"); }
    void UpdateTutorialState() override { (*trace)("update"); }
    void CompleteTutorialStep(int32_t step) override { (*trace)("step " + std::to_string(step)); }
    // std::to_string gives six decimals, so 5.000001 is cut to "5.00" and small float error from
    // summing frame times stays out of the trace. The restart comes from inside the callback on
    // purpose, to see which wins: the restart or the timer's own clean-up.
    void ShowHelp() override {
        (*trace)("help at " + std::to_string(helpTimer).substr(0, 4));
        RestartHelpTimer();  // cleared again by the timer
    }
};

class TutorialsTest : public TestSupport::AppTest {
protected:
    TutorialsTest() {
        // Like the app object, the controllers survive scene loads.
        Engine::App::BuildScope scope(app, &app.persistentScene());
        // The saves are created and bound before the controller is added, so they can already be
        // resolved when the controller comes to life.
        saves = Engine::GameObject::Create("Saves")->AddComponent<MemorySaves>();
        app.container().Bind<Pigmo::Controllers::Saves::SavesControllerBase>(saves);
        controller = Engine::GameObject::Create("Tutorials")->AddComponent<TutorialsController>();
        app.container().Bind<TutorialsControllerBase>(controller);
    }
    // Unbinds in the reverse order of binding.
    ~TutorialsTest() override {
        app.container().Unbind<TutorialsControllerBase>();
        app.container().Unbind<Pigmo::Controllers::Saves::SavesControllerBase>();
    }
    MemorySaves* saves;
    TutorialsController* controller;
};

// Runs one tutorial through its whole life, then tries to run it again. The state index counts
// updates made while it runs: two updates give 2, and the one before the start adds nothing.
TEST_F(TutorialsTest, FinishingRecordsTheIdOnceAndSavesAndTheTutorialNeverRunsAgain) {
    Tutorial* tutorial;
    {
        Engine::App::BuildScope scope(app);
        tutorial = Engine::GameObject::Create("Section")->AddComponent<Tutorial>();
        tutorial->tutorialConfig = Config("Section.Free");
    }
    tutorial->UpdateTutorialState();  // nothing started: not counted
    EXPECT_EQ(tutorial->stateIndex(), 0);
    tutorial->StartTutorial();
    EXPECT_TRUE(tutorial->Running());
    EXPECT_TRUE(controller->IsTutorialStarted());
    tutorial->UpdateTutorialState();
    tutorial->UpdateTutorialState();
    EXPECT_EQ(tutorial->stateIndex(), 2);
    tutorial->FinishTutorial();
    EXPECT_FALSE(tutorial->Running());
    EXPECT_FALSE(controller->IsTutorialStarted());
    // The vector is compared as a whole, so a duplicate or a stray id would fail here as well.
    EXPECT_EQ(saves->main->completedTutorials, std::vector<std::string>{"Section.Free"});
    EXPECT_EQ(saves->mainSaves, 1);

    // The id is on record now, so the start is refused and the controller keeps no running
    // tutorial.
    tutorial->StartTutorial();
    EXPECT_FALSE(tutorial->Running());
    EXPECT_FALSE(controller->IsTutorialStarted());
    // Finishing again must neither append the id a second time nor cause another save.
    tutorial->FinishTutorial();
    EXPECT_EQ(saves->main->completedTutorials.size(), 1u);
    EXPECT_EQ(saves->mainSaves, 1);
    EXPECT_TRUE(controller->IsTutorialCompleted(nullptr));  // no config counts as completed
}

TEST_F(TutorialsTest, LeavingASceneForgetsTheRunningTutorialWithoutRecordingIt) {
    // The scenes are built by empty functions, because only the change of scene matters here. The
    // controller itself lives in the persistent scene and outlasts both loads, so what the second
    // load clears is its state, not the object.
    app.LoadScene("Rewards", [](Engine::Scene&) {});
    controller->StartTutorial(Config("Rewards"));
    EXPECT_TRUE(controller->IsTutorialStarted());
    app.LoadScene("Other", [](Engine::Scene&) {});
    EXPECT_FALSE(controller->IsTutorialStarted());
    // Leaving is not finishing: the tutorial stays open and may start again another time.
    EXPECT_TRUE(saves->main->completedTutorials.empty());
    EXPECT_EQ(saves->mainSaves, 0);
}

// Covers the conditions for starting in turn: no config, another tutorial running, then a free
// controller. The trace shows which calls got through to the wrapped tutorial.
TEST_F(TutorialsTest, MinigameTutorialStartsOnlyWhenAvailableAndNoOtherRuns) {
    TestSupport::Trace t;
    MinigameTutorialController* minigame;
    RecordingTutorial* tutorial;
    {
        Engine::App::BuildScope scope(app);
        auto* go = Engine::GameObject::Create("Minigame");
        tutorial = go->AddComponent<RecordingTutorial>();
        tutorial->trace = &t;
        minigame = go->AddComponent<MinigameTutorialController>();
        minigame->minigameTutorial = tutorial;
    }
    // No config: completed, so nothing starts.
    minigame->Initialize();
    minigame->StartTutorial();
    EXPECT_EQ(t.Joined(), "");

    auto config = Config("Coloring.Free");
    // The config comes from a function, so it can be supplied after the component was built. The
    // lambda holds its own shared pointer to it.
    minigame->SetTutorialConfigSource([config] { return config; });
    controller->StartTutorial(Config("Other"));  // another tutorial runs
    minigame->StartTutorial();
    EXPECT_EQ(t.Joined(), "");
    EXPECT_TRUE(minigame->UpdateTutorialState());  // another tutorial counts as started
    // Finishing through the controller also records "Other", which is why that id comes first in
    // the final list.
    controller->FinishTutorial();
    // Starts the trace afresh, so the joined text below covers the successful run alone.
    t.Clear();

    // Initialize is called again because the earlier call, made without a config, never reached
    // the tutorial.
    minigame->Initialize();
    minigame->StartTutorial();
    minigame->CompleteTutorialStep(3);
    EXPECT_TRUE(minigame->UpdateTutorialState());
    minigame->FinishTutorial();
    // With nothing running the update reports false and is not passed on, so the trace holds a
    // single "update".
    EXPECT_FALSE(minigame->UpdateTutorialState());
    minigame->CompleteTutorialStep(4);  // finished: not passed on
    EXPECT_EQ(t.Joined(), "init,start,step 3,update");
    EXPECT_TRUE(minigame->IsTutorialCompleted());
    EXPECT_EQ(saves->main->completedTutorials, (std::vector<std::string>{"Other", "Coloring.Free"}));
}

TEST_F(TutorialsTest, HelpTimerShowsHelpOnceAfterFiveSecondsOfUnpausedTime) {
    TestSupport::Trace t;
    RecordingTutorial* tutorial;
    {
        Engine::App::BuildScope scope(app);
        tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<RecordingTutorial>();
        tutorial->trace = &t;
    }
    // Follows one countdown across a pause: 100 frames give 2.5 s, the 200 paused frames add
    // nothing, 99 more reach 4.975 s and the last one reaches 5 s.
    tutorial->StartHelpTimer();
    Frames(100, 0.025f);  // 2.5 s
    tutorial->PauseHelpTimer();
    Frames(200, 0.025f);  // paused: kept at 2.5 s
    EXPECT_NEAR(tutorial->helpTimer, 2.5f, 1e-3f);
    tutorial->ResumeHelpTimer();
    Frames(99, 0.025f);  // 4.975 s
    EXPECT_EQ(t.Joined(), "");
    Frames(1, 0.025f);  // reaches 5 s on this frame
    EXPECT_EQ(t.Joined(), "help at 5.00");
    EXPECT_FALSE(tutorial->IsHelpTimerStarted);  // the restart inside ShowHelp is cleared
    EXPECT_EQ(tutorial->helpTimer, 0);
    // Ten more seconds, twice the delay, would bring a second help if the restart had survived.
    Frames(400, 0.025f);
    EXPECT_EQ(t.Joined(), "help at 5.00");

    // Called from outside ShowHelp, a restart does hold: 200 frames of 0.025 s make the 5 s again.
    tutorial->RestartHelpTimer();
    Frames(200, 0.025f);
    EXPECT_EQ(t.Joined(), "help at 5.00,help at 5.00");
    tutorial->StartHelpTimer();
    // Stopping right after a start drops that countdown, so the trace stays the same for the next
    // 10 s.
    tutorial->StopHelpTimer();
    Frames(400, 0.025f);
    EXPECT_EQ(t.Joined(), "help at 5.00,help at 5.00");
}

}  // namespace
