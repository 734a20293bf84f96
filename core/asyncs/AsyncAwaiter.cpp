/*
 * Hands an awaiter's continuation step to the calling thread's synchronization context to run
 * later; without a context it goes to ThrowNoContext before posting anything.
 */
#include "core/asyncs/AsyncAwaiter.h"

#include "core/asyncs/PromiseSynchronizationContext.h"
#include "engine/tasks/SynchronizationContext.h"

namespace Tavo::Core::Asyncs {

const VoidTaskResult VoidTaskResult::Empty{};

namespace Detail {
void PostContinuation(std::function<void()> step) {
    auto context = Engine::SynchronizationContext::Current();
    if (!context) PromiseSynchronizationContext::ThrowNoContext("Post");
    context->Post(std::move(step));
}
}  // namespace Detail

}  // namespace Tavo::Core::Asyncs
