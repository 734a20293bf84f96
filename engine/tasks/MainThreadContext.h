#pragma once
// The main thread's context. Post is thread-safe and queues work that Drain runs once a frame:
// only what was queued when the drain started (work posted during a drain waits for the next),
// each item in order; one that throws is reported as unhandled and the rest still run.
// Send runs at once on the main thread; from another thread it blocks until the main thread ran
// the callback and rethrows its exception in the sender. A sender is always released, also when
// the context is cleared or destroyed before its callback ran.

#include <functional>
#include <thread>

#include "engine/tasks/SynchronizationContext.h"
#include "engine/tasks/WorkQueue.h"

namespace Engine {

class MainThreadContext final : public SynchronizationContext {
public:
    MainThreadContext();
    ~MainThreadContext() override;

    void Send(std::function<void()> callback) override;
    void Post(std::function<void()> callback) override;
    std::shared_ptr<SynchronizationContext> CreateCopy() override;

    // Runs the work queued at entry. Returns how many items ran.
    size_t Drain();
    size_t PendingCount() const;
    // Drops queued work without running it (blocked senders are released with an error).
    void Clear();
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    void SetMainThread(std::thread::id id) { _mainThread = id; }

private:
    WorkQueue _queue{WorkQueue::OnThrow::ContinueOnThrow};
    std::thread::id _mainThread;
};

}  // namespace Engine
