/*
 * Finds or makes the settings object of an app; an empty end-of-frame hook captures it, so it
 * lives as long as the hook.
 */
#include "engine/app/Application.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"

namespace Engine {

Application& Application::Of(App& app) {
    return *PerApp<Application>(app, [&] {
        auto a = std::make_shared<Application>();
        app.AddPhaseHook(FramePhase::EndOfFrame, [a] {});  // the app owns its settings
        return a;
    });
}

Application& Application::Current() { return Of(App::Current()); }

}  // namespace Engine
