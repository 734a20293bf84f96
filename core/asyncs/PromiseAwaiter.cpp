#include "core/asyncs/PromiseAwaiter.h"

#include "engine/core/Log.h"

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

OutsideAnchor::~OutsideAnchor() {
    // The anchor goes inside whatever drops the last handle; nothing may escape from here.
    Engine::Log::Guarded(nullptr, [this] { state->OnLastOutsideHandleGone(); });
}

void PromiseCore::OnLastOutsideHandleGone() {
    // Down the chain of waits to the state that no routine of it completes. Unless that is a
    // pending state whose producer is gone, something can still end the chain.
    // A settled state (the usual end of a handle) has nothing left to reclaim.
    if (_isCompleted || _isTerminated || !_tokens.empty()) return;
    PromiseCore* bottom = this;
    for (size_t steps = 0; bottom->_routine == Routine::OnPromise; ++steps) {
        if (steps > (1u << 20) || bottom->_awaited == this) return;  // a wait on itself
        bottom = bottom->_awaited;
    }
    if (bottom->_routine != Routine::None) return;  // running, or waiting on something else
    if (bottom->HasOutsideHandle() || !bottom->_tokens.empty() || bottom->_isCompleted ||
        bottom->_isTerminated)
        return;

    // Up from there: every state that waits on it, directly or through routines. Any outside
    // handle or token, any settled state, or a waiter that is not a promise routine of this chain
    // leaves the chain alive; a plain callback waiter never runs and does not.
    std::vector<PromiseCore*> chain{bottom};
    std::vector<const Continuation*> waiters;
    for (size_t i = 0; i < chain.size(); ++i) {
        PromiseCore* s = chain[i];
        if (s->HasOutsideHandle() || !s->_tokens.empty() || s->_isCompleted || s->_isTerminated) return;
        waiters.clear();
        s->ListWaiters(waiters);
        for (const Continuation* c : waiters) {
            if (!c->IsRoutine()) continue;
            PromiseCore* owner = c->owner();
            if (!owner || owner->_routine != Routine::OnPromise || owner->_awaited != s) return;
            chain.push_back(owner);
        }
    }

    // Nothing can end it: the frames are retired without resuming (destroyed at the next run of
    // posted work). The states go with the frames that hold them.
    std::vector<Continuation> frames;
    for (PromiseCore* s : chain) {
        s->TakeWaiters(frames);
        if (s->_routine == Routine::OnPromise) s->SetRoutine(Routine::None);
    }
    frames.clear();
}

}  // namespace Tavo::Core::Asyncs::Detail
