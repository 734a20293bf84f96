/*
 * These tests check that the settings controller copies its fields to the application and input
 * settings, and that its internet check turns an HTTP outcome into one boolean. The check is
 * asynchronous: the call returns at once, and the callback fires during a later frame, so the
 * tests step the app until an answer arrives. Local peers stand in for the network by answering
 * with a chosen status, staying silent, or refusing the connection.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "shell/controllers/GlobalSettingsController.h"
#include "tests/common/TestApp.h"
#include "tests/common/WebTestSupport.h"

using Pigmo::Controllers::GlobalSettings::GlobalSettingsController;
using TestSupport::HttpPeer;
using TestSupport::PeerResponse;

namespace {
class GlobalSettingsTest : public TestSupport::AppTest {
protected:
    // Both values go into a fresh configuration, so each controller has its own URL and time
    // limit. The limit is in milliseconds, and the silent-peer test shortens it to keep its wait
    // brief.
    GlobalSettingsController* Make(std::string url, int timeoutMs = 5000) {
        return AddConfigured<GlobalSettingsController>(
            Engine::GameObject::Create("Settings"), [&](GlobalSettingsController& c) {
                c._internetConfig = std::make_shared<Pigmo::Configs::Common::InternetConfig>();
                c._internetConfig->_testUrl = url;
                c._internetConfig->_testTimeout = timeoutMs;
            });
    }
    // The answer, and the frames stepped while waiting for it.
    std::pair<std::optional<bool>, int> Check(GlobalSettingsController& c) {
        // Stays empty until the callback runs, which keeps "no answer yet" apart from an answer of
        // false.
        std::optional<bool> answer;
        c.IsInternetAvailable([&](bool a) { answer = a; });
        int frames = TestSupport::FramesUntil(app, [&] { return answer.has_value(); });
        return {answer, frames};
    }
    // Held as a member so that it stays in force for the whole test, covering each request made
    // through the fixture.
    TestSupport::TrustTestCa trust;
};
}  // namespace

TEST_F(GlobalSettingsTest, InitializeAppliesTheFieldsAndNeverLetsTheScreenSleep) {
    // The two rows use opposite flags and different frame rates, so a setting that was ignored and
    // kept its former value would fail in at least one of them.
    for (auto [background, multi, fps] : {std::tuple{true, false, 60}, std::tuple{false, true, 30}}) {
        auto* c = AddConfigured<GlobalSettingsController>(Engine::GameObject::Create("S"),
                                                          [&](GlobalSettingsController& s) {
                                                              s._runInBackground = background;
                                                              s._enableMultiTouch = multi;
                                                              s._targetFrameRate = fps;
                                                          });
        c->Initialize();
        auto& settings = Engine::Application::Of(app);
        EXPECT_EQ(settings.runInBackground(), background);
        EXPECT_EQ(settings.targetFrameRate(), fps);
        EXPECT_EQ(settings.sleepTimeout(), Engine::SleepTimeout::NeverSleep);
        EXPECT_EQ(Engine::Input::Of(app).multiTouchEnabled(), multi);
    }
}

TEST_F(GlobalSettingsTest, StatusFrom200To298CountsAsAvailable) {
    HttpPeer peer;
    // The peer takes the status to send from the request path: "/298" loses its slash, and the
    // remaining digits become status 298.
    peer.Respond(
        [](const TestSupport::RecordedRequest& r) { return PeerResponse{std::stoi(r.path.substr(1))}; });
    // 298 and 299 sit on either side of the limit: 298 is the last status that counts as
    // available, and 299 already does not.
    for (auto [status, available] : {std::pair{200, true}, std::pair{298, true}, std::pair{299, false},
                                     std::pair{404, false}, std::pair{500, false}}) {
        std::string path(1, '/');
        path += std::to_string(status);
        auto [answer, frames] = Check(*Make(peer.Url(path)));
        ASSERT_TRUE(answer.has_value()) << status;
        EXPECT_EQ(*answer, available) << status;
        EXPECT_GT(frames, 0);  // the answer never comes inside the call
    }
    EXPECT_TRUE(log.Contains("[GlobalSettingsController] IsInternetAvailable: True"));
    EXPECT_TRUE(log.Contains("[GlobalSettingsController] IsInternetAvailable: false"));
}

TEST_F(GlobalSettingsTest, NoAnswerIsUnavailableAndTheFrameLoopKeepsRunning) {
    TestSupport::SilentPeer silent;
    auto [answer, frames] = Check(*Make("https://127.0.0.1:" + std::to_string(silent.port()) + "/", 300));
    // An empty optional does not equal false, so this also fails if the callback never came. The
    // frame count below then shows that the 300 ms wait was spread over several frames and did not
    // block the loop.
    EXPECT_EQ(answer, false);
    EXPECT_GT(frames, 5);
    // A refused connection reports the same false as a timeout, here with the default limit of
    // 5000 ms.
    auto [closed, _] = Check(*Make("https://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()) + "/"));
    EXPECT_EQ(closed, false);
    auto [none, __] = Check(*Make(""));
    EXPECT_EQ(none, false);
}
