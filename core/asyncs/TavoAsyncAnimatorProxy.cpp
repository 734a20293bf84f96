/*
 * Moves each wait through two lists: AddPromise queues its source, and LateUpdate shifts the
 * sources whose condition holds into a second list before completing them, so resumed routines can
 * queue new waits without disturbing the scan.
 */
#include "core/asyncs/TavoAsyncAnimatorProxy.h"

namespace Tavo::Core::Asyncs {

Promise<> TavoAsyncAnimatorProxy::AddPromise(std::shared_ptr<AnimatorPromiseSource> source) {
    _promiseSources.push_back(source);
    set_enabled(true);
    return WaitSource(std::move(source));
}

// A routine of its own, so that termination from above reaches the source's promise.
Promise<> TavoAsyncAnimatorProxy::WaitSource(std::shared_ptr<AnimatorPromiseSource> source) {
    co_await source->promise();
}

void TavoAsyncAnimatorProxy::LateUpdate() {
    _completePromises.clear();
    for (size_t i = _promiseSources.size(); i-- > 0;) {
        if (_promiseSources[i]->IsComplete()) {
            _completePromises.push_back(std::move(_promiseSources[i]));
            _promiseSources.erase(_promiseSources.begin() + long(i));
        }
    }
    // Resumed routines may destroy this component, so the reference is tested before the members
    // below are used.
    Engine::Ref<TavoAsyncAnimatorProxy> self(this);
    for (auto& s : _completePromises) s->Complete();
    if (!self) return;
    _completePromises.clear();
    if (_promiseSources.empty()) set_enabled(false);
}

}  // namespace Tavo::Core::Asyncs
