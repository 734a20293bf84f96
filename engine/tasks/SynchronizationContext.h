#pragma once
// Synchronization contexts: where continuations run. Each thread has a current context
// (thread_local); the app installs the main-thread context on the main thread before anything else.

#include <functional>
#include <memory>

namespace Engine {

class SynchronizationContext : public std::enable_shared_from_this<SynchronizationContext> {
public:
    virtual ~SynchronizationContext() = default;
    // Runs the callback on the context's thread and returns after it ran.
    virtual void Send(std::function<void()> callback) = 0;
    // Queues the callback to run later on the context's thread; never runs it inline.
    virtual void Post(std::function<void()> callback) = 0;
    virtual std::shared_ptr<SynchronizationContext> CreateCopy() = 0;

    static std::shared_ptr<SynchronizationContext> Current();
    // Whether the calling thread has a current context (no reference count touched).
    static bool HasCurrent();
    static void SetCurrent(std::shared_ptr<SynchronizationContext> context);
};

}  // namespace Engine
