#include "app/GameHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Pigmo::App {

namespace {
const char* kBootScene = "Scenes/Boot";

// Stands in until the shell's start-up scene exists: says the engine is alive.
class BootMarker : public Engine::Component {
public:
    void Start() override { Engine::Log::Info("[Boot] engine started"); }
};

void RegisterScenes() {
    Engine::SceneRegistry::Register(kBootScene, [](Engine::Scene&) {
        auto* g = Engine::GameObject::Create("Boot");
        g->AddComponent<BootMarker>();
    });
}

bool DisplayAvailable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}
}  // namespace

int RunGame(const CommandLine& cmd) {
    if (!cmd.dataDir.empty()) Engine::Platform::SetPersistentDataPath(cmd.dataDir);
    RegisterScenes();
    Engine::App app;
    app.LoadScene(cmd.scene.empty() ? kBootScene : cmd.scene);

    bool headless = cmd.headless || !DisplayAvailable();
    if (!headless) Engine::Log::Info("[Host] no window host in this build yet; running headless");
    const float dt = 1.0f / 60.0f;
    int frames = cmd.frames.value_or(headless ? 600 : -1);
    for (int i = 0; frames < 0 || i < frames; ++i) app.RunFrame(dt);
    std::printf("pigmo: ran %d frames\n", frames);
    return 0;
}

}  // namespace Pigmo::App
