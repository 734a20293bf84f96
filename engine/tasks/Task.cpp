/*
 * Runs background work on a pool of threads that take items from one locked queue. The pool is
 * created by the first post, and an item counts as pending until it has run. Shutting down
 * detaches the pool, whose destructor lets the queue run empty and joins the threads.
 */
#include "engine/tasks/Task.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>

#include "engine/core/Log.h"

namespace Engine {

namespace {
class WorkerPool {
public:
    explicit WorkerPool(unsigned count) {
        for (unsigned i = 0; i < count; ++i) _threads.emplace_back([this] { Loop(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _cv.notify_all();
        for (auto& t : _threads) t.join();
    }
    void Post(std::function<void()> work) {
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(work));
        }
        _cv.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return _stop || !_queue.empty(); });
                if (_queue.empty()) return;  // stopping, all queued work done
                work = std::move(_queue.front());
                _queue.pop_front();
            }
            // Runs without the lock, so other workers can proceed and the work itself may post
            // more.
            work();
        }
    }
    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _queue;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

std::mutex g_poolMutex;
std::unique_ptr<WorkerPool> g_pool;
std::atomic<int> g_pending{0};
}  // namespace

int WorkerPoolPending() { return g_pending.load(); }

void Detail::PostToWorkerPool(std::function<void()> work) {
    std::lock_guard lock(g_poolMutex);
    // Half the hardware threads, within 2 to 4: 12 gives 4, and an unknown count of 0 gives 2.
    if (!g_pool)
        g_pool = std::make_unique<WorkerPool>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u));
    ++g_pending;
    g_pool->Post([work = std::move(work)] {
        work();
        --g_pending;
    });
}

void ShutdownWorkerPool() {
    // Declared outside the locked block so the joins happen after g_poolMutex is released;
    // remaining work that posts would otherwise deadlock on it.
    std::unique_ptr<WorkerPool> pool;
    {
        std::lock_guard lock(g_poolMutex);
        pool.swap(g_pool);
    }
}

void FireAndForget::promise_type::unhandled_exception() {
    auto error = std::current_exception();
    if (context)
        context->Post([error]() { Log::ReportUnhandled(error); });
    else
        Log::ReportUnhandled(error);
}

}  // namespace Engine
