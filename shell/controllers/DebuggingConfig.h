#pragma once
// The debugging configuration asset ("DebuggingConfig"): only showLogs affects the game, by
// gating the tagged log once the debugging controller has published the configuration.

#include "engine/assets/ConfigReader.h"
#include "engine/platform/Platform.h"

namespace Pigmo::Debugging {

class DebuggingConfig : public Engine::Asset {
public:
    bool isDebug = true;
    Engine::RuntimePlatform platform = Engine::RuntimePlatform::Android;
    bool showLogs = true;

    bool IsDebug() const { return isDebug; }
    Engine::RuntimePlatform Platform() const { return platform; }
    bool ShowLogs() const { return showLogs; }

    void Read(Engine::FieldReader& r) { r("isDebug", isDebug)("platform", platform)("showLogs", showLogs); }
    static void RegisterAssetTypes() { Engine::ConfigRegistry::Register<DebuggingConfig>("DebuggingConfig"); }
};

}  // namespace Pigmo::Debugging
