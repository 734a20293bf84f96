/*
 * Carries callbacks from any thread to the main thread through work queues that are emptied once a
 * frame. Create makes a context and hands it to a component, whose Update calls the context's
 * Update, which drains the queue. Post only enqueues, while Send also waits for its callback to
 * finish. The internal context at the end is the simpler variant, with one instance per app and no
 * pausing.
 */
#include "core/asyncs/VantleSynchronizationContext.h"

#include <memory>
#include <stdexcept>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core::Asyncs {

VantleSynchronizationContext::VantleSynchronizationContext(std::thread::id mainThreadId)
    : _asyncWorkQueue(std::make_shared<Detail::WorkQueue>()), _mainThreadId(mainThreadId) {}

VantleSynchronizationContext::VantleSynchronizationContext(std::shared_ptr<Detail::WorkQueue> queue,
                                                           std::thread::id mainThreadId)
    : _asyncWorkQueue(std::move(queue)), _mainThreadId(mainThreadId) {}

std::shared_ptr<VantleSynchronizationContext> VantleSynchronizationContext::Create(
    std::thread::id mainThreadId) {
    auto context = std::make_shared<VantleSynchronizationContext>(mainThreadId);
    SynchronizationContextComponent::Initialize(context);
    return context;
}

void VantleSynchronizationContext::Send(std::function<void()> callback) {
    if (_paused || !callback) return;
    // On the main thread the callback runs inline: this is the thread that drains the queue, so
    // waiting here for the drain would never end.
    if (std::this_thread::get_id() == _mainThreadId) {
        callback();
        return;
    }
    _asyncWorkQueue->SendAndWait(std::move(callback));
}

void VantleSynchronizationContext::Post(std::function<void()> callback) {
    if (_paused || !callback) return;
    _asyncWorkQueue->Enqueue({std::move(callback), nullptr});
}

// The copy shares the queue but not the pause flag: it starts unpaused, and pausing either one
// leaves the other accepting work.
std::shared_ptr<Engine::SynchronizationContext> VantleSynchronizationContext::CreateCopy() {
    return std::make_shared<VantleSynchronizationContext>(_asyncWorkQueue, _mainThreadId);
}

void VantleSynchronizationContext::Update() {
    // Requests queued before the pause stay in the queue and run at the first Update after Resume.
    if (_paused) return;
    _asyncWorkQueue->Drain();
}

namespace {
// Kept as an app system rather than a plain static, so each app has its own component reference.
struct ContextComponentRef {
    Engine::Ref<SynchronizationContextComponent> instance;
};
Engine::Ref<SynchronizationContextComponent>& InstanceRef() {
    return Engine::App::Current()
        .System<ContextComponentRef>([] { return std::make_shared<ContextComponentRef>(); })
        ->instance;
}
}  // namespace

void SynchronizationContextComponent::Initialize(
    const std::shared_ptr<VantleSynchronizationContext>& context) {
    auto& ref = InstanceRef();
    if (ref) return;
    auto* object = Engine::GameObject::Create(SynchronizationContextName);
    Engine::DontDestroyOnLoad(object);
    auto* component = object->AddComponent<SynchronizationContextComponent>();
    // The component exists before it has a context, which is why its Update checks for null.
    component->_context = context;
    ref = component;
}

SynchronizationContextComponent* SynchronizationContextComponent::instance() { return InstanceRef().get(); }

void SynchronizationContextComponent::Update() {
    if (_context) _context->Update();
}

PromiseSynchronizationContextInternal& PromiseSynchronizationContextInternal::Current() {
    return *Engine::App::Current().System<PromiseSynchronizationContextInternal>(
        [] { return std::make_shared<PromiseSynchronizationContextInternal>(); });
}

void PromiseSynchronizationContextInternal::Post(std::function<void()> callback) {
    if (callback) _asyncWorkQueue.Enqueue({std::move(callback), nullptr});
}

void PromiseSynchronizationContextInternal::Update() { _asyncWorkQueue.Drain(); }

}  // namespace Tavo::Core::Asyncs
