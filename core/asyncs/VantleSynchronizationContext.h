#pragma once
// Two dispatch queues for work that must run on the main thread once a frame. Nothing installs
// them as a thread's context; they are kept ready for use.
//  - VantleSynchronizationContext: a synchronization context with a work queue (capacity 20),
//    a main-thread check for Send, pause/resume/clear and copies sharing the queue; drained every
//    frame by a SynchronizationContextComponent on the hidden object
//    "VantleSynchronizationContext". Work sent or posted while paused is dropped.
//  - PromiseSynchronizationContextInternal: a plain queue, one per app (Current), drained every
//    frame by a PromiseSynchronizationContextComponent; its Send runs at once on any thread.
// Both drain an Engine::WorkQueue that stops at a throw: the callback is reported as unhandled
// and the requests not yet run stay queued. A blocked sender is always released: with the
// callback's exception, or with an error when its request is dropped unrun.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "engine/scene/Component.h"
#include "engine/tasks/SynchronizationContext.h"
#include "engine/tasks/WorkQueue.h"

namespace Tavo::Core::Asyncs {

namespace Detail {
// The engine's work queue, in its stop-at-a-throw form.
using WorkQueue = Engine::WorkQueue;
}  // namespace Detail

class VantleSynchronizationContext final : public Engine::SynchronizationContext {
public:
    static constexpr size_t InitialCapacity = 20;

    // A context with its own queue, drained by the component on "VantleSynchronizationContext"
    // (created when none exists yet).
    static std::shared_ptr<VantleSynchronizationContext> Create(std::thread::id mainThreadId);
    explicit VantleSynchronizationContext(std::thread::id mainThreadId);
    VantleSynchronizationContext(std::shared_ptr<Detail::WorkQueue> queue, std::thread::id mainThreadId);

    void Send(std::function<void()> callback) override;
    void Post(std::function<void()> callback) override;
    std::shared_ptr<Engine::SynchronizationContext> CreateCopy() override;

    void Pause() { _paused = true; }
    void Resume() { _paused = false; }
    bool paused() const { return _paused; }
    void Clear() { _asyncWorkQueue->Clear(); }
    // The drain, once a frame.
    void Update();
    size_t PendingCount() const { return _asyncWorkQueue->Count(); }

private:
    std::shared_ptr<Detail::WorkQueue> _asyncWorkQueue;
    std::thread::id _mainThreadId;
    std::atomic<bool> _paused{false};
};

class SynchronizationContextComponent : public Engine::Component {
public:
    static constexpr const char* SynchronizationContextName = "VantleSynchronizationContext";
    // Creates the hidden object with the component when none exists, and gives it the context.
    static void Initialize(const std::shared_ptr<VantleSynchronizationContext>& context);
    static SynchronizationContextComponent* instance();
    void Update() override;

    std::shared_ptr<VantleSynchronizationContext> _context;
};

class PromiseSynchronizationContextInternal {
public:
    static PromiseSynchronizationContextInternal& Current();
    void Send(const std::function<void()>& callback) { callback(); }
    void Post(std::function<void()> callback);
    void Update();
    size_t PendingCount() const { return _asyncWorkQueue.Count(); }

private:
    Detail::WorkQueue _asyncWorkQueue;
};

class PromiseSynchronizationContextComponent : public Engine::Component {
public:
    void Update() override { PromiseSynchronizationContextInternal::Current().Update(); }
};

}  // namespace Tavo::Core::Asyncs
