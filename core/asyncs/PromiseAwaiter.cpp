#include "core/asyncs/PromiseAwaiter.h"

namespace Tavo::Core::Asyncs::Detail {

void PromiseCore::AddTerminateListener(std::shared_ptr<ITerminatePromiseListener> listener) {
    _terminateListeners.push_back(std::move(listener));
}

void PromiseCore::RemoveCompleteListeners() {
    for (size_t i = _terminateListeners.size(); i-- > 0;)
        if (_terminateListeners[i]->IsCompleted()) _terminateListeners.erase(_terminateListeners.begin() + i);
}

void PromiseCore::TerminateInternal() {
    _isTerminated = true;
    _sourceTerminate.Raise();
    _terminate.Raise();
    if (_terminateListeners.empty()) return;
    // A listener's termination may reach back into this list; walk what was there at the start.
    auto listeners = _terminateListeners;
    for (auto& listener : listeners) {
        listener->ReleaseTerminatedContinuations();
        listener->OnTerminatePromise();
    }
}

void PromiseCore::Release() {
    if (_tokens.empty()) return;
    auto tokens = std::move(_tokens);
    _tokens.clear();
    for (auto& r : tokens) r.token.cancel().Unsubscribe(r.connection);
}

void PromiseCore::AddToken(const PromiseCancellationToken& token, const std::shared_ptr<PromiseCore>& self) {
    // The token holds the promise weakly: a token that outlives an abandoned promise keeps
    // nothing alive, and a live promise is always held by its routine or producer.
    std::weak_ptr<PromiseCore> weak = self;
    auto c = token.cancel().Subscribe([weak] {
        if (auto p = weak.lock()) p->OnCancel();
    });
    _tokens.push_back({token, c});
}

}  // namespace Tavo::Core::Asyncs::Detail
