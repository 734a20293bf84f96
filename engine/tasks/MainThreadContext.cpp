/*
 * Passes work to one queue, using the recorded main thread id to decide whether Send runs its
 * callback inline.
 */
#include "engine/tasks/MainThreadContext.h"

namespace Engine {

MainThreadContext::MainThreadContext() : _mainThread(std::this_thread::get_id()) {}

MainThreadContext::~MainThreadContext() { Clear(); }

void MainThreadContext::Post(std::function<void()> callback) { _queue.Post(std::move(callback)); }

void MainThreadContext::Send(std::function<void()> callback) {
    if (!callback) return;
    // Waiting here would deadlock, since the main thread itself drains the queue.
    if (IsMainThread()) {
        callback();
        return;
    }
    _queue.SendAndWait(std::move(callback));
}

// Returns this same object, which a shared_ptr must already own.
std::shared_ptr<SynchronizationContext> MainThreadContext::CreateCopy() { return shared_from_this(); }

size_t MainThreadContext::Drain() { return _queue.Drain(); }

size_t MainThreadContext::PendingCount() const { return _queue.Count(); }

void MainThreadContext::Clear() { _queue.Clear(); }

}  // namespace Engine
