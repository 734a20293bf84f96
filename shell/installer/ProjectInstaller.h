#pragma once
// Composes the game: binds one instance of each application controller (components on its object
// or its descendants, inactive ones included) and the scenes configuration in the app container,
// then, before its first frame, initialises the controllers in registration order. A controller
// component that is missing fails the start-up with an error naming it. Designer field:
// `_scenesConfig`.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "shell/controllers/ConfigurationError.h"
#include "shell/controllers/IController.h"
#include "shell/loading/ScenesConfig.h"

namespace Pigmo::Controllers {

class ProjectInstaller : public Engine::Component {
public:
    std::shared_ptr<Configs::Common::ScenesConfig> _scenesConfig;

    // Called once when the app-wide bindings are installed, before anything is injected.
    void InstallBindings(Engine::DiContainer& container);
    void InitializeControllers();
    void Start() override { InitializeControllers(); }

    const std::vector<IController*>& controllers() const { return _controllers; }

    // Finds the first T on this object or below and binds it as TContract.
    template <class T, class TContract = T>
    void BindController(Engine::DiContainer& container) {
        static_assert(std::is_base_of_v<IController, T>, "a bound controller implements IController");
        T* controller = gameObject()->GetComponentInChildren<T>(true);
        if (!controller)
            throw ConfigurationError("ProjectInstaller: the app object has no " +
                                     Engine::DemangledTypeName(typeid(T)));
        container.Bind<TContract, T>(controller);
        _controllers.push_back(controller);
    }

private:
    void InitializeDebugging(Engine::DiContainer& container);
    void BindControllers(Engine::DiContainer& container);
    void BindConfigs(Engine::DiContainer& container);

    std::vector<IController*> _controllers;
};

}  // namespace Pigmo::Controllers
