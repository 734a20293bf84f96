/*
 * Injection has to come before Start: with no controller resolved by then, the object is switched
 * off as in a non-debug build.
 */
#include "shell/debugging/DebuggingObject.h"

#include "engine/di/DiContainer.h"

namespace Pigmo::Debugging {

void DebuggingObject::Inject(Engine::DiContainer& container) {
    _debuggingController = container.TryResolve<DebuggingController>();
}

void DebuggingObject::OnStarted() {
    auto* debugging = _debuggingController.get();
    if (!debugging || !debugging->IsDebug()) gameObject()->SetActive(false);
}

}  // namespace Pigmo::Debugging
