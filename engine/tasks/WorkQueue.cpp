/*
 * Hands work from any thread to the one that drains. Producers append under the queue's mutex, and
 * a drain swaps the whole deque out so that callbacks run without that lock. A blocking sender
 * shares a signal with its request; the drain sets it after the callback, or clearing sets it with
 * an error.
 */
#include "engine/tasks/WorkQueue.h"

#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace Detail {
struct SendSignal {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    void Set(std::exception_ptr e) {
        std::lock_guard lock(mutex);
        // The first result wins, so a later call cannot replace an error the sender may be
        // reading.
        if (done) return;
        done = true;
        error = std::move(e);
        cv.notify_all();
    }
};
}  // namespace Detail

namespace {
void ReleaseUnrun(WorkQueue::WorkRequest& r) {
    if (r._waitHandle)
        r._waitHandle->Set(
            std::make_exception_ptr(std::runtime_error("Send: the request was dropped before it ran")));
}
}  // namespace

WorkQueue::~WorkQueue() { Clear(); }

void WorkQueue::Enqueue(WorkRequest request) {
    if (!request._delegateCallback) return;
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(request));
}

void WorkQueue::SendAndWait(std::function<void()> callback) {
    // Enqueue discards an empty callback, so waiting for one would never end.
    if (!callback) return;
    auto signal = std::make_shared<Detail::SendSignal>();
    Enqueue({std::move(callback), signal});
    std::unique_lock lock(signal->mutex);
    // The predicate also covers a drain that finished before this wait began.
    signal->cv.wait(lock, [&] { return signal->done; });
    if (signal->error) std::rethrow_exception(signal->error);
}

size_t WorkQueue::Drain() {
    std::deque<WorkRequest> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_requests);
    }
    size_t ran = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
        auto& r = batch[i];
        std::exception_ptr error;
        try {
            r._delegateCallback();
        } catch (...) {
            error = std::current_exception();
        }
        ++ran;
        // A sender's exception is the sender's: it is rethrown there and nowhere else (reporting
        // it here too would share one exception object between two threads).
        bool sent = r._waitHandle != nullptr;
        // The exchange leaves error null, so a sent request takes the continue below.
        if (sent) r._waitHandle->Set(std::exchange(error, nullptr));
        r = {};  // release captures now, not at the end of the batch
        if (!error) continue;
        if (_onThrow == OnThrow::StopOnThrow) {
            std::lock_guard lock(_mutex);
            // Pushing from the back keeps the order: if B of A, B, C, D throws, D then C go to the
            // front, giving C, D, then newer arrivals.
            for (size_t j = batch.size(); j-- > i + 1;) _requests.push_front(std::move(batch[j]));
            batch.clear();
        }
        Log::ReportUnhandled(error);
    }
    return ran;
}

void WorkQueue::Clear() {
    std::deque<WorkRequest> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_requests);
    }
    // Senders are woken after the queue's lock is released.
    for (auto& r : dropped) ReleaseUnrun(r);
}

size_t WorkQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

}  // namespace Engine
