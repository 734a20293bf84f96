#pragma once
// A scene object that exists only in debug builds: before its first frame it deactivates its own
// object unless the debugging controller says the build is a Debug one (no controller counts as
// not Debug). Subclasses hook OnCreated (when the object is created) and may extend OnStarted.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "shell/controllers/DebuggingController.h"

namespace Pigmo::Debugging {

class DebuggingObject : public Engine::Component {
public:
    void Inject(Engine::DiContainer& container) override;
    void Awake() override { OnCreated(); }
    void Start() override { OnStarted(); }

protected:
    virtual void OnCreated() {}
    virtual void OnStarted();

    Engine::Ref<DebuggingController> _debuggingController;
};

}  // namespace Pigmo::Debugging
