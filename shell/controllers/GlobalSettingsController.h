#pragma once
// The app-settings controller: applies background running, the frame-rate cap and multi-touch as
// its fields say, and never lets the screen sleep. IsInternetAvailable asks `_internetConfig`'s
// address within its time-out: a status from 200 to 298 counts as available, anything else or
// no answer as unavailable. The request runs in the web client (the frame loop goes on meanwhile)
// and the callback comes on the main thread, never if the controller is gone by then.
// Designer fields: `_runInBackground`, `_enableMultiTouch`, `_targetFrameRate`, `_internetConfig`.

#include <functional>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/controllers/InternetConfig.h"

namespace Pigmo::Controllers::GlobalSettings {

class GlobalSettingsController : public Engine::Component, public IController {
public:
    bool _runInBackground = true;
    bool _enableMultiTouch = false;
    int32_t _targetFrameRate = 60;
    std::shared_ptr<Configs::Common::InternetConfig> _internetConfig;

    void Initialize() override;
    static Engine::RuntimePlatform GetCurrentPlatform() { return Engine::Platform::CurrentPlatform(); }
    void IsInternetAvailable(std::function<void(bool)> callback);

    static constexpr const char* logSender = "GlobalSettingsController";
};

}  // namespace Pigmo::Controllers::GlobalSettings
