#pragma once
// The game shell's application controllers: components on the app-wide object, bound once in the
// app container by the project installer and initialised by it, in registration order, before
// the first frame. Each controller's Initialize may use the services injected into it and the
// loaded save records; the controllers after the loading controller are not initialised yet
// when the first scene's controller runs.

namespace Pigmo::Controllers {

class IController {
public:
    virtual ~IController() = default;
    virtual void Initialize() = 0;
};

}  // namespace Pigmo::Controllers
