#pragma once
// Gives the canvas on its object the scene's main camera when the canvas has none: at creation and
// after every scene load (the app-wide canvases outlive the scenes and their cameras).

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "shell/utils/EventSubscription.h"

namespace Pigmo::Utils {

class CameraAutoInjector : public Engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    Engine::Ref<Engine::UI::Canvas> _canvas;

private:
    void Inject();
    EventSubscription<Engine::Scene&> _sceneLoaded;
};

}  // namespace Pigmo::Utils
