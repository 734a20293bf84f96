// The debug-only objects and the debugging scene over the real app object: the objects stay
// only in Debug builds, the launcher loads its scene, the finisher ends the running minigame, and
// each of the scene's operations changes the records (and what is on disk) as it should.

#include <algorithm>
#include <filesystem>

#include "shell/controllers/DebuggingController.h"
#include "shell/debugging/DebugScene.h"
#include "shell/debugging/DebugSceneController.h"
#include "shell/debugging/DebugSceneLauncher.h"
#include "shell/debugging/MinigameFinisher.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/MinigameTestSupport.h"

namespace {

// A scene needs a controller for its loading screen to go.
class PlainSceneController : public Pigmo::Controllers::Scenes::SceneControllerBase {
public:
    void Initialize() override {}
};

using Controller = Pigmo::Sections::StaticColoring::DebugSceneController;
using Tavo::Core::App::BuildType;

// Extends the minigame flow fixture with a replaceable build type and three extra scenes. Tests
// load a scene through the loading controller, wait until it has settled, press its buttons by
// name, and then inspect the save records.
class DebuggingSceneTest : public ShellTests::MinigameFlowTest {
protected:
    DebuggingSceneTest() {
        debugging = root->GetComponentInChildren<Pigmo::Debugging::DebuggingController>(true);
        // Debug is the starting point because the buttons these tests press remain active in that
        // build type alone.
        SetBuildType(BuildType::Debug);
        RegisterScene("Test/Debug", Pigmo::Debugging::BuildDebugScene);
        // A scene holding the two debug buttons.
        RegisterScene("Test/DebugButtons", [](Engine::Scene&) {
            Engine::GameObject::Create("Scene")->AddComponent<PlainSceneController>();
            auto* launcher = Engine::GameObject::Create("Launcher");
            launcher->AddComponent<Engine::UI::Button>();
            // The launcher's target is a plain field filled in while the scene is being built,
            // before anyone can tap the button.
            launcher->AddComponent<Pigmo::Debugging::DebugSceneLauncher>()->_sceneReference =
                Engine::AssetRef("Test/Section");
            auto* finisher = Engine::GameObject::Create("Finisher");
            finisher->AddComponent<Engine::UI::Button>();
            finisher->AddComponent<Pigmo::Debugging::MinigameFinisher>();
        });
        // The test minigame with a finisher button beside its own.
        RegisterScene("Test/Minigame", [this](Engine::Scene& scene) {
            BuildMinigameScene(scene);
            auto* finisher = Engine::GameObject::Create("Finisher");
            finisher->AddComponent<Engine::UI::Button>();
            finisher->AddComponent<Pigmo::Debugging::MinigameFinisher>();
        });
    }
    // Swaps in a whole new build info object. Call it before loading a scene, as the tests do, so
    // that the scene's debug objects are created under the new type.
    void SetBuildType(BuildType type) {
        auto info = std::make_shared<Tavo::Core::App::BuildInfo>();
        info->buildType = type;
        debugging->_buildInfo = info;
    }
    Controller* OpenDebugScene() {
        loading->LoadScene(Engine::AssetRef("Test/Debug"));
        // A non-fatal check, because the fatal form cannot be used in a function that returns a
        // value. The result may be null, so callers assert on it before going on.
        EXPECT_TRUE(SettleOn("Test/Debug"));
        return app.FindObjectOfType<Controller>();
    }
    // Hidden buttons have to be included: the build type test looks up buttons that it expects to
    // be inactive. The first match wins, and an unknown name gives null.
    Engine::UI::Button* Button(const std::string& name) {
        for (auto* b : app.FindObjectsOfType<Engine::UI::Button>(true))
            if (b->name() == name) return b;
        return nullptr;
    }
    // Fetches the record anew on each call and returns a copy, so a comparison after LoadAll sees
    // the loaded list and not an earlier one.
    std::vector<std::string> Completed() { return saves->GetMainData()->completedTutorials; }

    Pigmo::Debugging::DebuggingController* debugging = nullptr;
};

TEST_F(DebuggingSceneTest, DebugObjectsStayOnlyInDebugBuilds) {
    for (auto type : {BuildType::Debug, BuildType::Release, BuildType::None}) {
        SCOPED_TRACE(int(type));
        SetBuildType(type);
        // The scene is loaded again for each type, giving each pass newly built buttons whose
        // state was decided under that type.
        loading->LoadScene(Engine::AssetRef("Test/DebugButtons"));
        ASSERT_TRUE(SettleOn("Test/DebugButtons"));
        bool debug = type == BuildType::Debug;
        EXPECT_EQ(Button("Launcher")->gameObject()->activeSelf(), debug);
        EXPECT_EQ(Button("Finisher")->gameObject()->activeSelf(), debug);
    }
}

TEST_F(DebuggingSceneTest, TheLauncherLoadsItsScene) {
    loading->LoadScene(Engine::AssetRef("Test/DebugButtons"));
    ASSERT_TRUE(SettleOn("Test/DebugButtons"));
    Button("Launcher")->onClick.Invoke();
    EXPECT_TRUE(SettleOn("Test/Section"));
}

TEST_F(DebuggingSceneTest, TheFinisherEndsTheRunningMinigameAsIfItWereFinished) {
    Play("Single");
    ASSERT_TRUE(Scenario());
    // Pressing the button has to leave the same traces as a real finish: the minigame is marked
    // finished, one completion is recorded, a part is awarded and the rewards scene opens.
    Button("Finisher")->onClick.Invoke();
    EXPECT_TRUE(minigames->IsFinished());
    auto progress = saves->GetProgressData();
    ASSERT_EQ(progress->minigamesData.size(), 1u);
    EXPECT_EQ(progress->minigamesData[0].completionCount, 1);
    EXPECT_EQ(progress->collectiblePartsData.size(), 1u) << "the reward flow ran";
    EXPECT_TRUE(SettleOn("Test/Rewards"));

    // With no minigame in the scene the tap is logged and changes nothing.
    loading->LoadScene(Engine::AssetRef("Test/DebugButtons"));
    ASSERT_TRUE(SettleOn("Test/DebugButtons"));
    Button("Finisher")->onClick.Invoke();
    EXPECT_TRUE(log.Contains("[MinigameFinisher] no minigame manager in the scene"));
    // Still 1 from the first half of the test, so the tap without a minigame did not count as
    // another completion.
    EXPECT_EQ(saves->GetProgressData()->minigamesData[0].completionCount, 1);
}

TEST_F(DebuggingSceneTest, RemoveSavesReloadsTheSceneOverFreshRecordsAndNoFiles) {
    auto* scene = OpenDebugScene();
    ASSERT_TRUE(scene);
    // Changes both the main and the progress record and writes them out, so that the missing files
    // and empty records checked later can be credited to the button.
    saves->GetMainData()->offerShown = true;
    collections->ReceiveCollectiblePart(std::string("Bird_Part1"));
    saves->SaveAll();
    ASSERT_TRUE(std::filesystem::exists(DataFile("MainData")));
    Button("RemoveSaves")->onClick.Invoke();
    // Checked before any frame is stepped: the files must be gone by the time the click returns,
    // ahead of the scene reload.
    EXPECT_FALSE(std::filesystem::exists(DataFile("MainData")));
    EXPECT_FALSE(std::filesystem::exists(DataFile("ProgressData")));
    ASSERT_TRUE(SettleOn("Test/Debug"));
    auto* reloaded = app.FindObjectOfType<Controller>();
    // The old pointer is compared but never dereferenced, since its scene has been replaced by
    // now.
    EXPECT_TRUE(reloaded && reloaded != scene) << "a fresh scene";
    EXPECT_FALSE(saves->GetMainData()->offerShown);
    EXPECT_TRUE(saves->GetProgressData()->collectiblePartsData.empty());
}

TEST_F(DebuggingSceneTest, UnlockAllGivesEveryPart) {
    ASSERT_TRUE(OpenDebugScene());
    // Confirms that something is still missing, without which the check after the click would
    // prove nothing.
    ASSERT_FALSE(collections->IsAllCollectiblePartsReceived());
    Button("UnlockAll")->onClick.Invoke();
    EXPECT_TRUE(collections->IsAllCollectiblePartsReceived());
}

TEST_F(DebuggingSceneTest, TutorialsAreCompletedOnceEachAndResetAndBothAreSaved) {
    ASSERT_TRUE(OpenDebugScene());
    // Starts with an entry of the section kind and one unrelated entry, to show that existing
    // entries survive and keep their places.
    saves->GetMainData()->completedTutorials = {"tutorial.section.music", "tutorial.other"};
    Button("CompleteTutorials")->onClick.Invoke();
    // The second click must add nothing, because an id already in the list is not appended again.
    Button("CompleteTutorials")->onClick.Invoke();
    std::vector<std::string> expected = {"tutorial.section.music", "tutorial.other"};
    // Builds the expected list by the same rule: existing entries first, then each missing section
    // id in the order of the array.
    for (const char* id : Pigmo::Sections::kSectionTutorialIds)
        if (std::find(expected.begin(), expected.end(), id) == expected.end()) expected.push_back(id);
    EXPECT_EQ(Completed(), expected);
    // Emptying the list in memory before loading means the ids can come back just from storage,
    // which proves that the button saved them.
    saves->GetMainData()->completedTutorials.clear();
    saves->LoadAll();
    EXPECT_EQ(Completed(), expected) << "saved";

    Button("ResetTutorials")->onClick.Invoke();
    EXPECT_TRUE(Completed().empty());
    // The same check in reverse: "x" exists in memory alone, so an empty list after loading shows
    // that the reset was saved too.
    saves->GetMainData()->completedTutorials = {"x"};
    saves->LoadAll();
    EXPECT_TRUE(Completed().empty()) << "saved";
}

TEST_F(DebuggingSceneTest, ForcedRateUsShowsTheWindowEvenAfterItWasAnswered) {
    auto* scene = OpenDebugScene();
    ASSERT_TRUE(scene && scene->_rateUsWindow);
    auto main = saves->GetMainData();
    // These values describe a player who has already answered and seen the window 7 times. Forcing
    // it has to clear the answer and leave the count at 2, whatever it was before.
    main->rateUsComplete = true;
    main->rateUsWindowShowings = 7;
    Button("ShowRateUs")->onClick.Invoke();
    Frames(30);
    EXPECT_FALSE(saves->GetMainData()->rateUsComplete);
    EXPECT_EQ(saves->GetMainData()->rateUsWindowShowings, 2);
    EXPECT_TRUE(scene->_rateUsWindow->IsShowed());
}

}  // namespace
