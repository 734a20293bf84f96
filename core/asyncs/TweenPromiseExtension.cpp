/*
 * Turns an engine tween into something a routine can wait on, in two ways. ToPromise builds a
 * source that listens for both completion and kill and settles its promise on the first of them,
 * while GetAwaiter builds an awaiter that listens for completion only. In both, ending normally
 * and being terminated share one path: the handlers come off the tween first, and only then is the
 * result set or the tween killed.
 */
#include "core/asyncs/TweenPromiseExtension.h"

#include <stdexcept>

#include "engine/tasks/Task.h"
#include "engine/tween/TweenManager.h"

namespace Tavo::Core::Asyncs {

std::shared_ptr<TweenCompletionSource> TweenCompletionSource::Create(const Engine::TweenPtr& tween) {
    if (!tween) throw std::invalid_argument("TweenPromiseExtension.ToPromise: tween is null");
    auto s = std::shared_ptr<TweenCompletionSource>(new TweenCompletionSource());
    s->_tween = tween;
    // The tween's callbacks hold the source; the source lets go of them when it is done.
    s->_onComplete = tween->AddOnComplete([s] { s->OnComplete(); });
    s->_onKill = tween->AddOnKill([s] { s->OnComplete(); });
    std::weak_ptr<TweenCompletionSource> weak = s;
    // The subscription holds the source weakly because the source owns the promise; a strong
    // capture would let the two keep each other alive.
    s->_promise.terminate().Subscribe([weak] {
        if (auto self = weak.lock()) self->OnTerminate();
    });
    return s;
}

void TweenCompletionSource::Detach() {
    if (auto t = _tween.lock()) {
        t->RemoveOnComplete(_onComplete);
        t->RemoveOnKill(_onKill);
    }
}

void TweenCompletionSource::OnComplete() {
    if (!_pending) return;
    auto keep = shared_from_this();  // removing the handlers drops the tween's hold on us
    // Detach needs _tween, so it runs before the reset, and _pending is cleared before SetResult
    // so that a waiter resumed from there finds the source already finished.
    Detach();
    _pending = false;
    _tween.reset();
    _promise.SetResult();
}

void TweenCompletionSource::OnTerminate() {
    if (!_pending) return;
    auto keep = shared_from_this();
    // The kill handler leads to OnComplete, so it must be off before the kills below; otherwise
    // terminating the promise would also set its result.
    Detach();
    // Still pending: a second termination kills again.
    if (auto t = _tween.lock()) {
        Engine::TweenManager::Current().KillById(t->id());
        t->Kill(false);
    }
}

Promise<> TweenPromiseExtension::ToPromise(const Engine::TweenPtr& tween) {
    return TweenCompletionSource::Create(tween)->promise();
}

namespace {
Engine::FireAndForget ForgetRoutine(std::shared_ptr<TweenAwaiter> awaiter) { co_await awaiter; }
}  // namespace

void TweenPromiseExtension::Forget(const Engine::TweenPtr& tween) {
    ForgetRoutine(TweenExtensions::GetAwaiter(tween));
}

std::shared_ptr<TweenAwaiter> TweenExtensions::GetAwaiter(const Engine::TweenPtr& tween) {
    if (!tween) throw std::invalid_argument("TweenExtensions.GetAwaiter: tween is null");
    auto a = std::make_shared<TweenAwaiter>(tween);
    a->Attach();
    return a;
}

void TweenAwaiter::Attach() {
    std::weak_ptr<AsyncAwaiter<VoidTaskResult>> weak = shared_from_this();
    _handler = _tween->AddOnComplete([weak] {
        if (auto self = weak.lock()) std::static_pointer_cast<TweenAwaiter>(self)->Complete();
    });
}

void TweenAwaiter::Completed() {
    // An empty _tween marks the awaiter as finished; OnTerminatePromise reads the same mark, so a
    // termination after completion kills nothing.
    if (!_tween) return;
    _tween->RemoveOnComplete(_handler);
    _tween.reset();
}

void TweenAwaiter::OnTerminatePromise() {
    AsyncAwaiter<void>::OnTerminatePromise();
    if (!_tween) return;
    _tween->RemoveOnComplete(_handler);
    Engine::TweenManager::Current().KillById(_tween->id());
    _tween->Kill(false);
}

}  // namespace Tavo::Core::Asyncs
