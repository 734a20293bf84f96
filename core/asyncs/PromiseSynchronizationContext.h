#pragma once
// The dispatcher every promise completion goes through. Send runs the callback synchronously
// through the calling thread's current synchronization context (on the main thread: at once,
// inside the call); Post queues it for the context's next run of posted work. A thread without
// a current context cannot complete promises: that fails with InvalidOperationException.

#include <functional>
#include <memory>
#include <utility>

#include "engine/tasks/MainThreadContext.h"
#include "engine/tasks/SynchronizationContext.h"

namespace Tavo::Core::Asyncs {

class PromiseSynchronizationContext {
public:
    static PromiseSynchronizationContext& Current();

    template <class F>
    void Send(F&& callback) {
        auto context = Engine::SynchronizationContext::Current();
        if (!context) ThrowNoContext("Send");
        // The main context runs a send from its own thread inline; skip the std::function then.
        if (auto* main = dynamic_cast<Engine::MainThreadContext*>(context.get());
            main && main->IsMainThread()) {
            callback();
            return;
        }
        context->Send(std::function<void()>(std::forward<F>(callback)));
    }

    void Post(std::function<void()> callback);

    // Throws what Send would when the calling thread cannot dispatch, before anything changed.
    static void RequireContext(const char* operation) {
        if (!Engine::SynchronizationContext::HasCurrent()) ThrowNoContext(operation);
    }

    [[noreturn]] static void ThrowNoContext(const char* operation);
};

}  // namespace Tavo::Core::Asyncs
