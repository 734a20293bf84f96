/*
 * Builds app objects by hand or through BuildAppObject and checks that ProjectInstaller finds the
 * controllers under them, binds them in the container and initialises them in a fixed order. The
 * first test compares the installer's whole list with what the container resolves, the second
 * leaves a controller out and expects installation to throw, and the last calls BindController and
 * InitializeControllers directly on two small recording controllers. The trace they share with the
 * fixture shows what was initialised and in what order.
 */
#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsController.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/controllers/GlobalSettingsController.h"
#include "shell/controllers/LocalizationController.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/controllers/parental/ParentalController.h"
#include "shell/controllers/tutorials/TutorialsController.h"
#include "shell/controllers/windows/WindowsController.h"
#include "shell/installer/ProjectInstaller.h"
#include "shell/loading/LoadingController.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/saves/SavesController.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using namespace Pigmo::Controllers;

class ProjectInstallerTest : public ShellTests::ShellTest {};

TEST_F(ProjectInstallerTest, BindsControllersInRegistrationOrderAndInitialisesThemBeforeTheFirstFrame) {
    RegisterTracedScene("Test/First");
    auto* root = BuildAppObject(app);
    app.LoadScene("Test/First");
    auto* installer = root->GetComponent<ProjectInstaller>();
    auto& c = app.container();
    // The bound instances are the app object's components, under their contracts.
    EXPECT_EQ(&c.Resolve<Saves::SavesControllerBase>(),
              root->GetComponentInChildren<Saves::SavesController>(true));
    EXPECT_EQ(&c.Resolve<Assets::AssetsController>(),
              root->GetComponentInChildren<Assets::AssetsController>(true));
    EXPECT_EQ(&c.Resolve<Loading::LoadingControllerBase>(),
              root->GetComponentInChildren<Loading::LoadingController>(true));
    EXPECT_NE(c.TryResolve<Pigmo::Configs::Common::ScenesConfig>(), nullptr);
    const auto& list = installer->controllers();
    // The elements are interface pointers, so this compares identity and position: an extra
    // controller, a missing one or two swapped ones all fail it. A new controller needs a line
    // here at its place in the registration order.
    std::vector<IController*> expected{&c.Resolve<Pigmo::Debugging::DebuggingController>(),
                                       &c.Resolve<Saves::SavesControllerBase>(),
                                       &c.Resolve<Assets::AssetsController>(),
                                       &c.Resolve<GlobalSettings::GlobalSettingsController>(),
                                       &c.Resolve<Loading::LoadingControllerBase>(),
                                       &c.Resolve<Minigames::MinigamesControllerBase>(),
                                       &c.Resolve<Collections::CollectionsControllerBase>(),
                                       &c.Resolve<Windows::WindowsControllerBase>(),
                                       &c.Resolve<Audio::AudioControllerBase>(),
                                       &c.Resolve<Tutorials::TutorialsControllerBase>(),
                                       &c.Resolve<Analytics::AnalyticsController>(),
                                       &c.Resolve<Parental::ParentalControllerBase>(),
                                       &c.Resolve<Localization::LocalizationController>()};
    EXPECT_EQ(list, expected);

    // The first scene's controller is initialised by the loading controller's Initialize.
    EXPECT_TRUE(trace.calls.empty());
    // Loading the scene leaves the trace empty. One frame is enough for the installer's
    // controllers to initialise and, through them, the controller of the scene that is already
    // open.
    Frames(1);
    EXPECT_EQ(trace.Joined(), "init Test/First");
    // The app object outlives scene changes.
    app.LoadScene("Transition");
    EXPECT_TRUE(Engine::Ref<ProjectInstaller>(installer));
}

TEST_F(ProjectInstallerTest, MissingControllerFailsNamingIt) {
    // Create takes no scene argument, so the scope names the persistent scene as the place for the
    // objects built below.
    Engine::App::BuildScope scope(app, &app.persistentScene());
    auto* go = Engine::GameObject::Create("App");
    auto* installer = go->AddComponent<ProjectInstaller>();
    // Debugging and saves are the first two in the registration order, so installation gets past
    // both and stops at the third, the assets controller.
    Engine::GameObject::Create("Debugging", go->transform())
        ->AddComponent<Pigmo::Debugging::DebuggingController>();
    Engine::GameObject::Create("Saves", go->transform())->AddComponent<Saves::SavesController>();
    try {
        installer->InstallBindings(app.container());
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not swallow it. An exception of another type passes the handler and fails the
        // test too.
        FAIL() << "installed without an assets controller";
    } catch (const Pigmo::ConfigurationError& e) {
        EXPECT_NE(std::string(e.what()).find("AssetsController"), std::string::npos) << e.what();
    }
}

// Initialize runs in registration order; a controller on an inactive child still counts.
TEST_F(ProjectInstallerTest, InitialisesInRegistrationOrder) {
    // Not a component by itself: First and Second inherit it beside Engine::Component, so they can
    // sit on a game object and still be called through IController.
    struct Recorder : IController {
        TestSupport::Trace* t;
        std::string name;
        Recorder(TestSupport::Trace* t_, std::string n) : t(t_), name(std::move(n)) {}
        void Initialize() override { (*t)(name); }
    };
    struct First : Engine::Component, Recorder {
        // AddComponent passes no arguments, so the trace starts null and is assigned afterwards.
        // Initialize dereferences it unchecked, so that must happen before InitializeControllers.
        First() : Recorder(nullptr, "first") {}
    };
    struct Second : Engine::Component, Recorder {
        Second() : Recorder(nullptr, "second") {}
    };
    Engine::App::BuildScope scope(app, &app.persistentScene());
    auto* go = Engine::GameObject::Create("App");
    auto* installer = go->AddComponent<ProjectInstaller>();
    auto* hidden = Engine::GameObject::Create("Hidden", go->transform());
    hidden->SetActive(false);
    hidden->AddComponent<Second>()->t = &trace;
    go->AddComponent<First>()->t = &trace;
    // First sits on the installer's own object and Second on a child, so a walk down from the root
    // would meet First first. Binding Second first makes the expected "second,first" differ from
    // that walk.
    installer->BindController<Second>(app.container());
    installer->BindController<First>(app.container());
    installer->InitializeControllers();
    EXPECT_EQ(trace.Joined(), "second,first");
}

}  // namespace
