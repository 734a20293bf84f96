#include "engine/tasks/MainThreadContext.h"

#include <condition_variable>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct SendState {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    void Finish(std::exception_ptr e) {
        std::lock_guard lock(mutex);
        if (done) return;
        done = true;
        error = e;
        cv.notify_all();
    }
};
// Releases the sender if the queued callback is dropped without running.
struct SendGuard {
    explicit SendGuard(std::shared_ptr<SendState> s) : state(std::move(s)) {}
    SendGuard(const SendGuard&) = delete;
    std::shared_ptr<SendState> state;
    ~SendGuard() {
        state->Finish(std::make_exception_ptr(
            std::runtime_error("MainThreadContext.Send: the callback was dropped before it ran")));
    }
};
}  // namespace

MainThreadContext::MainThreadContext() : _mainThread(std::this_thread::get_id()) {}

MainThreadContext::~MainThreadContext() { Clear(); }

void MainThreadContext::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(callback));
}

void MainThreadContext::Send(std::function<void()> callback) {
    if (!callback) return;
    if (IsMainThread()) {
        callback();
        return;
    }
    auto state = std::make_shared<SendState>();
    auto guard = std::make_shared<SendGuard>(state);
    Post([cb = std::move(callback), guard]() {
        try {
            cb();
            guard->state->Finish(nullptr);
        } catch (...) {
            guard->state->Finish(std::current_exception());
        }
    });
    guard.reset();
    std::unique_lock lock(state->mutex);
    state->cv.wait(lock, [&] { return state->done; });
    if (state->error) std::rethrow_exception(state->error);
}

std::shared_ptr<SynchronizationContext> MainThreadContext::CreateCopy() { return shared_from_this(); }

size_t MainThreadContext::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
    }
    size_t ran = 0;
    for (auto& item : batch) {
        Log::Guarded(nullptr, item);
        ++ran;
        item = nullptr;  // release captures now, not at the end of the batch
    }
    return ran;
}

size_t MainThreadContext::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void MainThreadContext::Clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_queue);
    }
}

}  // namespace Engine
