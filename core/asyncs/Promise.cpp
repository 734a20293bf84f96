#include "core/asyncs/Promise.h"

#include <string>

#include "core/asyncs/Exceptions.h"
#include "core/asyncs/PromiseCompletionSource.h"

namespace Tavo::Core::Asyncs {

void Detail::ThrowEmptyPromise(const char* operation) {
    throw InvalidOperationException(std::string("Promise.") + operation +
                                    ": the promise is empty (no state)");
}

// Returns the source's promise itself rather than wrapping it in a routine: termination and
// completion reach the waiter the same way, one frame cheaper.
Promise<void> Promise<void>::Yield() {
    auto source = PromiseCompletionSource<>::Create();
    PromiseSynchronizationContext::Current().Post(
        [source] { InvokeSetResultInSynchronizationContext(source); });
    return source.promise();
}

void Promise<void>::InvokeSetResultInSynchronizationContext(const PromiseCompletionSource<void>& source) {
    if (source) source.SetResult();
}

}  // namespace Tavo::Core::Asyncs
