/*
 * Applies the application-wide settings once at start-up and answers on request whether the
 * internet can be reached. Each check ends in one shared lambda that logs the result and then
 * calls back, whether the address is missing, the request cannot be started or a response arrives.
 */
#include "shell/controllers/GlobalSettingsController.h"

#include "engine/app/App.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/web/WebRequest.h"
#include "shell/controllers/DebuggingController.h"

namespace Pigmo::Controllers::GlobalSettings {

void GlobalSettingsController::Initialize() {
    auto& app = Engine::App::Current();
    auto& settings = Engine::Application::Of(app);
    settings.set_runInBackground(_runInBackground);
    settings.set_targetFrameRate(_targetFrameRate);
    settings.set_sleepTimeout(Engine::SleepTimeout::NeverSleep);
    Engine::Input::Of(app).set_multiTouchEnabled(_enableMultiTouch);
}

void GlobalSettingsController::IsInternetAvailable(std::function<void(bool)> callback) {
    // Captures the callback by value because the request may complete long after this function has
    // returned. An empty callback is allowed; the result is then only logged.
    auto answer = [callback](bool available) {
        Debugging::DebuggingController::Log(
            logSender, available ? "IsInternetAvailable: True" : "IsInternetAvailable: false");
        if (callback) callback(available);
    };
    if (!_internetConfig || _internetConfig->TestUrl().empty()) {
        Engine::Log::Error("[GlobalSettingsController] no internet check address is set");
        // Here, as in the catch below, the callback runs before IsInternetAvailable returns, so
        // callers must be ready for an immediate answer.
        answer(false);
        return;
    }
    try {
        auto request = Engine::Web::WebRequest::Get(_internetConfig->TestUrl());
        // A negative configured time-out is raised to 0.
        request->set_timeoutMilliseconds(std::max(0, _internetConfig->TestTimeout()));
        Engine::Ref<GlobalSettingsController> self(this);
        request->OnCompleted([self, answer](Engine::Web::WebRequest& r) {
            if (!self) return;
            bool ok = !r.isNetworkError() && r.responseCode() >= 200 && r.responseCode() <= 298;
            answer(ok);
        });
        request->Send();
    } catch (const std::exception& e) {
        Engine::Log::Info(e.what());
        answer(false);
    }
}

}  // namespace Pigmo::Controllers::GlobalSettings
