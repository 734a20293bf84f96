/*
 * Tries once at creation and again through the `sceneLoaded` subscription, which is dropped in
 * OnDestroy because its handler captures `this`.
 */
#include "shell/utils/CameraAutoInjector.h"

#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Utils {

void CameraAutoInjector::Awake() {
    _canvas = gameObject()->GetComponent<Engine::UI::Canvas>();
    Inject();
    _sceneLoaded = EventSubscription<Engine::Scene&>(Engine::App::Current().sceneLoaded,
                                                     [this](Engine::Scene&) { Inject(); });
}

void CameraAutoInjector::OnDestroy() { _sceneLoaded.Reset(); }

void CameraAutoInjector::Inject() {
    // A camera already set is kept. Without a main camera nothing changes until the next scene
    // load.
    if (!_canvas || _canvas->worldCamera) return;
    if (auto* main = Engine::Camera::main()) _canvas->worldCamera = main;
}

}  // namespace Pigmo::Utils
