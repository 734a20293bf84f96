#pragma once
// Tweens as promises. ToPromise completes when the tween completes or is killed, whichever comes
// first, once; terminating the promise kills the tween (and every tween filed under its id)
// without completing it. Set a tween's own completion step before ToPromise: the replacing
// setter would not drop the promise's handler, which sits in the added-handler list, but the
// order of completion calls is owner's first, then added handlers in order.
// A routine may also co_await a tween itself: it resumes at the next run of posted work after
// the tween completed, and never if the tween is killed first.

#include <memory>

#include "core/asyncs/AsyncAwaiter.h"
#include "core/asyncs/Promise.h"
#include "engine/tween/Tween.h"

namespace Tavo::Core::Asyncs {

class TweenCompletionSource : public std::enable_shared_from_this<TweenCompletionSource> {
public:
    static std::shared_ptr<TweenCompletionSource> Create(const Engine::TweenPtr& tween);
    const Promise<>& promise() const { return _promise; }

private:
    void OnComplete();
    void OnTerminate();
    void Detach();

    // Weak: the tween's callbacks hold the source, and a tween the runner dropped holds nothing.
    std::weak_ptr<Engine::Tween> _tween;
    bool _pending = true;
    Promise<> _promise = Promise<>::Create();
    Engine::TweenHandlerId _onComplete, _onKill;
};

class TweenAwaiter final : public AsyncAwaiter<void> {
public:
    explicit TweenAwaiter(Engine::TweenPtr tween) : _tween(std::move(tween)) {}
    void Attach();
    void OnTerminatePromise() override;

protected:
    void Completed() override;

private:
    Engine::TweenPtr _tween;
    Engine::TweenHandlerId _handler;
};

class TweenPromiseExtension {
public:
    static Promise<> ToPromise(const Engine::TweenPtr& tween);
    static void Forget(const Engine::TweenPtr& tween);
};

class TweenExtensions {
public:
    static std::shared_ptr<TweenAwaiter> GetAwaiter(const Engine::TweenPtr& tween);
};

template <class X>
struct AwaitableTraits;
template <>
struct AwaitableTraits<Engine::TweenPtr> {
    static std::shared_ptr<TweenAwaiter> GetAwaiter(const Engine::TweenPtr& t) {
        return TweenExtensions::GetAwaiter(t);
    }
};

}  // namespace Tavo::Core::Asyncs
