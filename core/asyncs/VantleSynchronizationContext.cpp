#include "core/asyncs/VantleSynchronizationContext.h"

#include <condition_variable>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

namespace Detail {

struct SendSignal {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    void Set(std::exception_ptr e) {
        std::lock_guard lock(mutex);
        if (done) return;
        done = true;
        error = std::move(e);
        cv.notify_all();
    }
};

namespace {
void ReleaseUnrun(WorkQueue::WorkRequest& r) {
    if (r._waitHandle)
        r._waitHandle->Set(std::make_exception_ptr(std::runtime_error("Send: the request was dropped before it ran")));
}
}  // namespace

WorkQueue::WorkQueue(size_t capacity) {
    // A deque has no reserve; the capacity only documents the expected load.
    (void)capacity;
}

WorkQueue::~WorkQueue() { Clear(); }

void WorkQueue::Enqueue(WorkRequest request) {
    std::lock_guard lock(_mutex);
    _asyncWorkQueue.push_back(std::move(request));
}

size_t WorkQueue::Drain() {
    std::deque<WorkRequest> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_asyncWorkQueue);
    }
    size_t ran = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
        auto& r = batch[i];
        try {
            r._delegateCallback();
        } catch (...) {
            auto error = std::current_exception();
            if (r._waitHandle) r._waitHandle->Set(error);
            // The rest stay queued for the next drain, ahead of what arrived meanwhile.
            {
                std::lock_guard lock(_mutex);
                for (size_t j = batch.size(); j-- > i + 1;) _asyncWorkQueue.push_front(std::move(batch[j]));
            }
            Engine::Log::ReportUnhandled(error);
            return ran + 1;
        }
        if (r._waitHandle) r._waitHandle->Set(nullptr);
        ++ran;
    }
    return ran;
}

void WorkQueue::Clear() {
    std::deque<WorkRequest> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_asyncWorkQueue);
    }
    for (auto& r : dropped) ReleaseUnrun(r);
}

size_t WorkQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _asyncWorkQueue.size();
}

void SendAndWait(WorkQueue& queue, std::function<void()> callback) {
    auto signal = std::make_shared<SendSignal>();
    queue.Enqueue({std::move(callback), signal});
    std::unique_lock lock(signal->mutex);
    signal->cv.wait(lock, [&] { return signal->done; });
    if (signal->error) std::rethrow_exception(signal->error);
}

}  // namespace Detail

VantleSynchronizationContext::VantleSynchronizationContext(std::thread::id mainThreadId)
    : _asyncWorkQueue(std::make_shared<Detail::WorkQueue>(InitialCapacity)), _mainThreadId(mainThreadId) {}

VantleSynchronizationContext::VantleSynchronizationContext(std::shared_ptr<Detail::WorkQueue> queue,
                                                           std::thread::id mainThreadId)
    : _asyncWorkQueue(std::move(queue)), _mainThreadId(mainThreadId) {}

std::shared_ptr<VantleSynchronizationContext> VantleSynchronizationContext::Create(std::thread::id mainThreadId) {
    auto context = std::make_shared<VantleSynchronizationContext>(mainThreadId);
    SynchronizationContextComponent::Initialize(context);
    return context;
}

void VantleSynchronizationContext::Send(std::function<void()> callback) {
    if (_paused || !callback) return;
    if (std::this_thread::get_id() == _mainThreadId) {
        callback();
        return;
    }
    Detail::SendAndWait(*_asyncWorkQueue, std::move(callback));
}

void VantleSynchronizationContext::Post(std::function<void()> callback) {
    if (_paused || !callback) return;
    _asyncWorkQueue->Enqueue({std::move(callback), nullptr});
}

std::shared_ptr<Engine::SynchronizationContext> VantleSynchronizationContext::CreateCopy() {
    return std::make_shared<VantleSynchronizationContext>(_asyncWorkQueue, _mainThreadId);
}

void VantleSynchronizationContext::Update() {
    if (_paused) return;
    _asyncWorkQueue->Drain();
}

namespace {
Engine::Ref<SynchronizationContextComponent>& InstanceRef() {
    static Engine::Ref<SynchronizationContextComponent> instance;
    return instance;
}
}  // namespace

void SynchronizationContextComponent::Initialize(const std::shared_ptr<VantleSynchronizationContext>& context) {
    auto& ref = InstanceRef();
    if (ref) return;
    auto* object = Engine::GameObject::Create(SynchronizationContextName);
    Engine::DontDestroyOnLoad(object);
    auto* component = object->AddComponent<SynchronizationContextComponent>();
    component->_context = context;
    ref = component;
}

SynchronizationContextComponent* SynchronizationContextComponent::instance() { return InstanceRef().get(); }

void SynchronizationContextComponent::Update() {
    if (_context) _context->Update();
}

PromiseSynchronizationContextInternal& PromiseSynchronizationContextInternal::Current() {
    static PromiseSynchronizationContextInternal current;
    return current;
}

void PromiseSynchronizationContextInternal::Post(std::function<void()> callback) {
    if (callback) _asyncWorkQueue.Enqueue({std::move(callback), nullptr});
}

void PromiseSynchronizationContextInternal::Update() { _asyncWorkQueue.Drain(); }

}  // namespace Tavo::Core::Asyncs
