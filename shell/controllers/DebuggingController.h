#pragma once
// The debugging controller: the first controller the installer initialises. It publishes the
// debugging configuration that gates the game's tagged log, Log(sender, message) writing
// "[sender] message" to the engine's log (always, before a configuration is published), and shows
// the on-screen debug console only in a Debug build. The published configuration belongs to the
// controller that published it and is withdrawn when that controller goes (app teardown, tests).
// Designer fields: `_debugConsole`, `_debuggingConfig`, `_buildInfo`.

#include <memory>
#include <string>
#include <string_view>

#include "core/app/BuildInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "shell/controllers/DebuggingConfig.h"
#include "shell/controllers/IController.h"

namespace Pigmo::Debugging {

class DebuggingController : public Engine::Component, public Pigmo::Controllers::IController {
public:
    Engine::Ref<Engine::GameObject> _debugConsole;
    std::shared_ptr<Pigmo::Debugging::DebuggingConfig> _debuggingConfig;
    std::shared_ptr<Tavo::Core::App::BuildInfo> _buildInfo;

    void Initialize() override;
    bool IsDebug() const;

    // The published configuration; null until a controller initialises.
    static std::shared_ptr<Pigmo::Debugging::DebuggingConfig> DebuggingConfig();
    static Engine::RuntimePlatform GetDebugPlatform();
    static void Log(std::string_view message);
    static void Log(std::string_view sender, std::string_view message);

    void OnDestroy() override;
};

}  // namespace Pigmo::Debugging
