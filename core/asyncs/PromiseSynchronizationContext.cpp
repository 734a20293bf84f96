/*
 * Passes posted callbacks to the synchronization context of the calling thread, which is looked up
 * on each call, and throws when there is none.
 */
#include "core/asyncs/PromiseSynchronizationContext.h"

#include <string>

#include "core/asyncs/Exceptions.h"

namespace Tavo::Core::Asyncs {

PromiseSynchronizationContext& PromiseSynchronizationContext::Current() {
    // The class has no data members, so one instance can serve every thread.
    static PromiseSynchronizationContext instance;
    return instance;
}

void PromiseSynchronizationContext::Post(std::function<void()> callback) {
    auto context = Engine::SynchronizationContext::Current();
    if (!context) ThrowNoContext("Post");
    context->Post(std::move(callback));
}

void PromiseSynchronizationContext::ThrowNoContext(const char* operation) {
    throw InvalidOperationException(std::string("PromiseSynchronizationContext.") + operation +
                                    ": the calling thread has no synchronization context");
}

}  // namespace Tavo::Core::Asyncs
