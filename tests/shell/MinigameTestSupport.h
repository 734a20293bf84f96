/*
 * Plays the minigame flow through the real controllers and records it in two traces: the inherited
 * one takes scene, scenario and tutorial steps, the other takes analytics events. The fixture's
 * constructor switches to the test content, sets up analytics and the scenes, builds the app
 * object and opens the menu, then drops what start-up recorded. From there a test launches a block
 * with Play, finishes it with TapDone, and waits with SettleOn for the scene that follows. Nothing
 * moves unless frames are run, which these helpers do.
 */
#pragma once
// A whole game in miniature for the minigame flow: the real app object over the test content
// (tests/shell/data/content), a menu and a section scene, and a minigame scene whose small test
// scenario finishes when its button is clicked. Analytics events are recorded in the trace as
// "Event Id=value".

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "rewards/RewardsController.h"
#include "services/analytics/AnalyticsFacade.h"
#include "services/analytics/TavoAnalytics.h"
#include "services/analytics/TavoAnalyticsConfig.h"
#include "shell/collections/CollectionsController.h"
#include "shell/loading/LoadingController.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/MinigameManager.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/minigames/MinigamesSceneInstaller.h"
#include "shell/saves/SavesController.h"
#include "tests/common/TestInput.h"
#include "tests/shell/ShellTestSupport.h"

namespace ShellTests {

class EventRecorder : public Tavo::Analytics::IEventsAdapter {
public:
    explicit EventRecorder(TestSupport::Trace& t) : trace(t) {}
    std::string Name() const override { return "Rec"; }
    void ReportEvent(const std::string& name, const Tavo::Analytics::AnalyticsParams& params) override {
        // Writes one entry per parameter: an event "E" with a=1 and b="x" gives "E a=1" and "E
        // b=x", and an event without parameters leaves no entry. A value that is not a string is
        // read as int32_t; std::get throws for any other type.
        for (auto& [k, v] : params)
            trace(name + " " + k + "=" +
                  (std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                          : std::to_string(std::get<int32_t>(v))));
    }
    // The task is already complete, so nobody has to wait for this adapter; the id is empty.
    Engine::Task<std::string> RequestUserId() override { return Engine::TaskFromResult(std::string()); }
    TestSupport::Trace& trace;
};

// Connects the recorder to analytics: the fixture lists this config, and the adapter made from it
// writes into the trace given here.
class EventRecorderConfig : public Tavo::Analytics::AnalyticEventsAdapterConfig {
public:
    explicit EventRecorderConfig(TestSupport::Trace& t) : trace(t) {}
    std::string Name() const override { return "Rec"; }
    std::shared_ptr<Tavo::Analytics::IEventsAdapter> CreateInstance() const override {
        return std::make_shared<EventRecorder>(trace);
    }
    // Nothing to create, since the recorder has no scene objects.
    void InstantiateTemplates(Engine::Transform*) const override {}
    TestSupport::Trace& trace;
};

// Finishes when its button is clicked; records what the manager does to it.
class TestScenario : public Pigmo::Minigames::ScenarioManager {
public:
    // Set by BuildMinigameScene right after the component is added. Both overrides use it without
    // a check, so they must not run earlier.
    TestSupport::Trace* trace = nullptr;
    // Empty until the scenario starts; "none" when it started without a level config.
    std::string playedLevel;
    void InitializeScenario(std::shared_ptr<Pigmo::Configs::Minigames::MinigameConfig> config) override {
        // The base class still does its work; the override just adds the trace entry. A null
        // config is recorded as "none".
        ScenarioManager::InitializeScenario(config);
        (*trace)("scenario init " + (config ? config->name() : std::string("none")));
    }
    void StartScenario() override {
        ScenarioManager::StartScenario();
        // Asked for after the base call, so that whatever level the start may have chosen is the
        // one recorded.
        auto level = GetCurrentLevelConfig();
        playedLevel = level ? level->name() : "none";
        (*trace)("scenario start " + playedLevel);
    }
};

// The tutorial of a minigame that teaches nothing.
class MinigameTutorialStub : public Pigmo::Tutorials::Minigames::MinigameTutorialController {
public:
    TestSupport::Trace* trace = nullptr;
    // Doesn't call the base class, so the trace entry is all that happens. The pointer has to be
    // set before this runs.
    void Initialize() override { (*trace)("tutorial init"); }
};

// Fixture for the flow from menu to minigame and on. Its constructor changes the content path and
// the screen size, which are not part of the app under test, so the destructor has to put both
// back.
class MinigameFlowTest : public ShellTest {
protected:
    MinigameFlowTest() {
        // Read before the change below, or the shipped path would be lost.
        _content = Engine::Platform::ContentPath();
        Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_TEST_DATA_DIR) / "shell" / "data" /
                                         "content");
        auto config = std::make_shared<Tavo::Analytics::TavoAnalyticsConfig>();
        config->_eventAdapterConfigs =
            std::vector<std::shared_ptr<Tavo::Analytics::AnalyticEventsAdapterConfig>>{
                std::make_shared<EventRecorderConfig>(events)};
        // Analytics is ready before the app object exists, so anything reported during start-up
        // already goes to the recorder.
        Tavo::Analytics::TavoAnalytics::Init(config);
        // TapDone relies on this size: its point (160, 90) is half of 320 x 180.
        Engine::Screen::SetResolution(320, 180);
        RegisterTracedScene("Test/Menu");
        RegisterTracedScene("Test/Section");
        RegisterTracedScene("Test/Rewards");
        // The builder runs when the scene is loaded, not here, and builds a new manager and
        // scenario each time.
        RegisterScene("Test/Minigame", [this](Engine::Scene& scene) { BuildMinigameScene(scene); });
        root = Pigmo::Controllers::BuildAppObject(app);
        // The scenes must be registered by now, since the menu is opened by its address.
        app.LoadScene("Test/Menu");
        Frames(1);
        minigames = root->GetComponentInChildren<Pigmo::Controllers::Minigames::MinigamesController>(true);
        saves = root->GetComponentInChildren<Pigmo::Controllers::Saves::SavesController>(true);
        collections =
            root->GetComponentInChildren<Pigmo::Controllers::Collections::CollectionsController>(true);
        loading = root->GetComponentInChildren<Pigmo::Controllers::Loading::LoadingController>(true);
        // Drops start-up entries such as "init Test/Menu". One more frame runs before the events
        // are cleared, so events from that frame go too, while this trace keeps what that frame
        // adds.
        trace.Clear();
        Frames(1);
        events.Clear();
    }
    ~MinigameFlowTest() override {
        Engine::Platform::SetContentPath(_content);
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // Builds by hand what a minigame scene needs: camera, manager with scenario, tutorial, rewards
    // with a menu button, and the installer that binds them. The finish button comes last.
    void BuildMinigameScene(Engine::Scene& scene) {
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->AddComponent<Engine::Camera>();
        auto* go = Engine::GameObject::Create("Minigame");
        auto* manager = go->AddComponent<Pigmo::Minigames::MinigameManager>();
        manager->_debuggingBlockConfig = Engine::AssetRef("minigames/Blocks#Single");
        auto* s = go->AddComponent<TestScenario>();
        s->trace = &trace;
        auto* tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<MinigameTutorialStub>();
        tutorial->trace = &trace;
        auto* rewards = Engine::GameObject::Create("Rewards")
                            ->AddComponent<Pigmo::Minigames::Rewards::RewardsController>();
        rewards->_menuButton =
            Engine::GameObject::Create("Menu")->AddComponent<Pigmo::Minigames::MinigameMenuButton>();
        auto* installer = go->AddComponent<Pigmo::Minigames::MinigamesSceneInstaller>();
        installer->_rewardsController = rewards;
        installer->_tutorialController = tutorial;
        // Called once both controllers are assigned; an earlier call would find the fields unset.
        installer->InstallBindings(scene.container());

        // The child's "done" button.
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        auto* rt = Engine::GameObject::Create("Done", canvas->transform())
                       ->AddComponent<Engine::UI::RectTransform>();
        // Centred on the canvas with a size of 400 x 400, so that the button lies under the tap at
        // the screen's centre.
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        rt->gameObject()->AddComponent<Engine::UI::Image>();
        auto* button = rt->gameObject()->AddComponent<Engine::UI::Button>();
        // The listener holds a checked reference instead of the raw pointer, so a click after the
        // scenario is gone does nothing.
        Engine::Ref<TestScenario> scenario(s);
        button->onClick.AddListener([scenario] {
            if (scenario) scenario->FinishScenario();
        });
    }

    // Runs frames until the scene is open and the loading screen is gone (or gives up).
    bool SettleOn(const std::string& scene, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            Frames(1);
            // The scene's name alone is not enough: the loading screen may still be up or the
            // launch still running, and a tap could come too early.
            if (app.activeScene().name() == scene && loading->IsLoadingCompleted() &&
                !minigames->IsLaunching()) {
                // Two more frames let work that follows the end of loading happen before the test
                // looks. With the default limit a call runs at most 202 frames.
                Frames(2);
                return true;
            }
        }
        return false;
    }
    // The scripted tap on the minigame's button, at the screen's centre.
    void TapDone() {
        // Press and release go into separate frames, so the input code sees the finger down before
        // it is lifted.
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, {160, 90});
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, {160, 90});
        Frames(1);
    }
    // Searches again on each call, because a newly built minigame scene has a new scenario. Don't
    // keep the pointer across a scene change.
    TestScenario* Scenario() { return app.FindObjectOfType<TestScenario>(); }
    // Takes the part after "#": "Single" launches "minigames/Blocks#Single". A failed ASSERT
    // leaves just this helper, so the calling test runs on unless it checks for the failure.
    void Play(const std::string& block) {
        minigames->LaunchMinigame(Engine::AssetRef("minigames/Blocks#" + block));
        ASSERT_TRUE(SettleOn("Test/Minigame"));
    }

    // Kept apart from the inherited trace, so that checks on the order of scene steps are not
    // mixed with analytics.
    TestSupport::Trace events;
    Engine::GameObject* root = nullptr;
    // These pointers are looked up once in the constructor and belong to the app object's tree;
    // the fixture doesn't delete them.
    Pigmo::Controllers::Minigames::MinigamesController* minigames = nullptr;
    Pigmo::Controllers::Saves::SavesController* saves = nullptr;
    Pigmo::Controllers::Collections::CollectionsController* collections = nullptr;
    Pigmo::Controllers::Loading::LoadingController* loading = nullptr;

private:
    std::filesystem::path _content;
};

}  // namespace ShellTests
