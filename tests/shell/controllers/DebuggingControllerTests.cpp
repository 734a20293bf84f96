/*
 * These tests cover the static logging front of the debugging controller, the configuration it
 * publishes, and the on-screen console that collects log lines. The fixture builds a controller by
 * hand and calls Initialize itself, which lets a test look at the state both before and after the
 * configuration is published. Because Log and DebuggingConfig are static, they can be called with
 * no controller alive, and the tests pin down what happens then. Results are read from the
 * captured engine log, from the console object's active flag, or from the console's own line
 * buffer.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "shell/controllers/DebugConsole.h"
#include "shell/controllers/DebuggingController.h"
#include "tests/common/TestApp.h"

using Pigmo::Debugging::DebuggingConfig;
using Pigmo::Debugging::DebuggingController;

namespace {
class DebuggingControllerTest : public TestSupport::AppTest {
protected:
    // Fills in the configuration, build info and console through the setup callback but leaves
    // Initialize to the caller. The console hangs below the controller's object, and the member is
    // overwritten on each call, so it refers to the most recently made controller.
    DebuggingController* Make(bool showLogs, Tavo::Core::App::BuildType build) {
        auto* go = Engine::GameObject::Create("Debugging");
        console = Engine::GameObject::Create("Console", go->transform());
        return AddConfigured<DebuggingController>(go, [&](DebuggingController& c) {
            c._debuggingConfig = std::make_shared<DebuggingConfig>();
            c._debuggingConfig->showLogs = showLogs;
            c._buildInfo = std::make_shared<Tavo::Core::App::BuildInfo>();
            c._buildInfo->buildType = build;
            c._debugConsole = console;
        });
    }
    Engine::GameObject* console = nullptr;
};
}  // namespace

TEST_F(DebuggingControllerTest, TaggedLogWritesSenderInBracketsAndHonoursShowLogsOnceInitialised) {
    auto* c = Make(false, Tavo::Core::App::BuildType::Debug);
    // Logging is switched off in this controller's configuration, yet both lines are written,
    // because the flag has no effect until Initialize has run.
    DebuggingController::Log("AssetsController", "Asset a loaded.");
    DebuggingController::Log("untagged");
    EXPECT_EQ(log.Lines(Engine::LogLevel::Info),
              (std::vector<std::string>{"[AssetsController] Asset a loaded.", "untagged"}));
    // Drops the two earlier lines so that the emptiness check below sees just what was logged
    // after Initialize.
    log.Clear();
    c->Initialize();
    DebuggingController::Log("AssetsController", "Asset a released.");
    DebuggingController::Log("untagged");
    EXPECT_TRUE(log.Lines(Engine::LogLevel::Info).empty());
    ASSERT_NE(DebuggingController::DebuggingConfig(), nullptr);
    EXPECT_EQ(DebuggingController::GetDebugPlatform(), Engine::RuntimePlatform::Android);
}

TEST_F(DebuggingControllerTest, ShowLogsOnKeepsWriting) {
    Make(true, Tavo::Core::App::BuildType::Release)->Initialize();
    DebuggingController::Log("GlobalSettingsController", "IsInternetAvailable: false");
    EXPECT_EQ(log.Lines(Engine::LogLevel::Info),
              (std::vector<std::string>{"[GlobalSettingsController] IsInternetAvailable: false"}));
}

TEST_F(DebuggingControllerTest, ConsoleIsShownOnlyInADebugBuild) {
    // None is treated like Release: a build type that was not set must not reveal the console.
    for (auto [build, shown] : {std::pair{Tavo::Core::App::BuildType::Debug, true},
                                std::pair{Tavo::Core::App::BuildType::Release, false},
                                std::pair{Tavo::Core::App::BuildType::None, false}}) {
        auto* c = Make(true, build);
        c->Initialize();
        EXPECT_EQ(console->activeSelf(), shown) << int(build);
        EXPECT_EQ(c->IsDebug(), shown);
    }
}

TEST_F(DebuggingControllerTest, PublishedConfigurationGoesWithItsController) {
    auto* c = Make(false, Tavo::Core::App::BuildType::Release);
    c->Initialize();
    Engine::Destroy(c->gameObject());
    Frames(1);
    EXPECT_EQ(DebuggingController::DebuggingConfig(), nullptr);
    // The destroyed controller had showLogs false, so this line appears just because the
    // configuration went with it and logging is back to writing by default.
    DebuggingController::Log("S", "after");
    EXPECT_TRUE(log.Contains("[S] after"));
}

TEST_F(DebuggingControllerTest, ConsoleShowsTheNewestLinesOnlyWhileShown) {
    auto* root = Engine::GameObject::Create("Root");
    auto* panel = Pigmo::Debugging::DebugConsole::Build(root->transform());
    auto* console = panel->GetComponent<Pigmo::Debugging::DebugConsole>();
    console->_lines = 3;
    // Build leaves the panel hidden, and a line logged in that state is not kept for later: the
    // buffer is still empty a frame on.
    Engine::Log::Info("while hidden");
    Frames(1);
    EXPECT_TRUE(console->lines().empty());
    panel->SetActive(true);
    for (int i = 1; i <= 5; ++i) DebuggingController::Log("S", "line " + std::to_string(i));
    Engine::Log::Warning("careful");
    Frames(1);
    EXPECT_EQ(console->lines(), (std::deque<std::string>{"[S] line 4", "[S] line 5", "warning: careful"}));
    EXPECT_EQ(panel->GetComponentInChildren<Engine::UI::Text>()->text(),
              "[S] line 4\n[S] line 5\nwarning: careful");
}
