#include "core/asyncs/Collider2DPromiseExtension.h"

#include <stdexcept>
#include <utility>

#include "core/extensions/ContainerExtensions.h"

namespace Tavo::Core::Asyncs {

Promise<> TavoAsyncCollider2DPointerClickHandlerProxy::AddPromise() {
    // The proxy holds the only handle of the source (this frame waits on a temporary): when the
    // proxy goes unclicked nothing can end the wait, and the waiting frames are reclaimed.
    _promiseSources.push_back(PromiseCompletionSource<>::Create());
    set_enabled(true);
    co_await _promiseSources.back().promise();
}

void TavoAsyncCollider2DPointerClickHandlerProxy::Awake() { Engine::UI::EventSystem::Current(); }

void TavoAsyncCollider2DPointerClickHandlerProxy::OnPointerClick(Engine::UI::PointerEventData&) {
    _completePromises.clear();
    for (size_t i = _promiseSources.size(); i-- > 0;)
        _completePromises.push_back(std::move(_promiseSources[i]));
    _promiseSources.clear();
    // By index, each source held while it completes: a resumed routine may start the next click
    // wait meanwhile, which lands in _promiseSources.
    for (size_t i = 0; i < _completePromises.size(); ++i) {
        auto source = _completePromises[i];
        source.SetResult();
    }
    _completePromises.clear();
    if (_promiseSources.empty()) set_enabled(false);
}

Promise<> Collider2DPromiseExtension::WaitClick(Engine::Collider2D* collider) {
    if (!collider) throw std::invalid_argument("Collider2DPromiseExtension.WaitClick: collider is null");
    auto* proxy =
        ComponentExtension::GetOrAddComponent<TavoAsyncCollider2DPointerClickHandlerProxy>(collider);
    co_await proxy->AddPromise();
}

Promise<> TriggerEnter2DProxy::WaitTriggerAsync() {
    _promiseCompletionSource = PromiseCompletionSource<>::Create();
    return _promiseCompletionSource.promise();
}

void TriggerEnter2DProxy::OnTriggerEnter2D(Engine::Collider2D*) {
    PromiseCompletionSource<>::SafeCompleteAndNull(_promiseCompletionSource);
}

}  // namespace Tavo::Core::Asyncs
