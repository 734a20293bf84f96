#pragma once
// Hidden per-object component that polls the animator waits of its object once per frame, in
// LateUpdate (after the frame's updates and animator evaluation). Conditions found true in one
// check are completed afterwards, the last added first; a wait started by a routine resumed
// there is first polled at the next frame. The proxy disables itself when nothing is pending.
// Terminated waits stay polled until their condition holds (completing them then does nothing).

#include <memory>
#include <vector>

#include "core/asyncs/AnimatorPromiseSource.h"
#include "engine/scene/Component.h"

namespace Tavo::Core::Asyncs {

class TavoAsyncAnimatorProxy final : public Engine::Component {
public:
    // Queues the source and enables the proxy; completes when the source's condition holds.
    Promise<> AddPromise(std::shared_ptr<AnimatorPromiseSource> source);
    size_t PendingCount() const { return _promiseSources.size(); }

    void LateUpdate() override;

private:
    static Promise<> WaitSource(std::shared_ptr<AnimatorPromiseSource> source);
    std::vector<std::shared_ptr<AnimatorPromiseSource>> _promiseSources;
    std::vector<std::shared_ptr<AnimatorPromiseSource>> _completePromises;
};

}  // namespace Tavo::Core::Asyncs
