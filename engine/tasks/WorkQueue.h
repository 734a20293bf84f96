#pragma once
// A thread-safe queue of work for one thread, drained once a frame: the one queue under the main
// thread's context and the core framework's dispatch contexts. A drain runs the requests present
// at entry, outside the lock, so a callback may post or send to the same queue from any thread.
// What a throwing callback does to the rest of the drain is the queue's option:
//  - ContinueOnThrow: it is reported as unhandled and the others still run;
//  - StopOnThrow: it is reported, and the requests not yet run stay queued, ahead of what arrived
//    meanwhile, for the next drain.
// SendAndWait blocks the calling thread until its request ran and rethrows its exception there
// (it is the sender's, so the drain neither reports it nor stops for it). A
// blocked sender is always released: when its request is dropped unrun (Clear, destruction) it
// gets an error.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Engine {

namespace Detail {
struct SendSignal;
}

class WorkQueue {
public:
    enum class OnThrow { ContinueOnThrow, StopOnThrow };

    struct WorkRequest {
        std::function<void()> _delegateCallback;
        std::shared_ptr<Detail::SendSignal> _waitHandle;  // only for a blocked sender
    };

    explicit WorkQueue(OnThrow onThrow = OnThrow::StopOnThrow) : _onThrow(onThrow) {}
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void Enqueue(WorkRequest request);
    void Post(std::function<void()> callback) { Enqueue({std::move(callback), nullptr}); }
    // Queues the callback and blocks until a drain on the queue's thread ran it.
    void SendAndWait(std::function<void()> callback);
    // Runs the requests present at entry; returns how many ran (a throwing one counts).
    size_t Drain();
    // Drops the queued requests unrun; their blocked senders get an error.
    void Clear();
    size_t Count() const;

private:
    OnThrow _onThrow;
    mutable std::mutex _mutex;
    std::deque<WorkRequest> _requests;
};

}  // namespace Engine
