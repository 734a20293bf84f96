#pragma once
// A delegate with a result and several subscribers, called in subscription order; the last
// answer counts (a veto with several subscribers is decided by the last one). Subscribing or
// unsubscribing inside a call takes effect at the next call.

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Event.h"

namespace Pigmo::Minigames::Components {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    Delegate() = default;
    Delegate(const Delegate&) = delete;  // subscribers point at this delegate
    Delegate& operator=(const Delegate&) = delete;

    Engine::EventConnection Subscribe(Handler handler) {
        return _event.Subscribe([this, h = std::move(handler)](Args... args) { _last = h(args...); });
    }
    void Unsubscribe(Engine::EventConnection c) { _event.Unsubscribe(c); }
    bool HasSubscribers() const { return !_event.Empty(); }

    // Calls every subscriber; the last one's answer, or `fallback` when there is none.
    R InvokeLast(R fallback, Args... args) {
        _last.reset();
        _event.Raise(args...);
        R result = _last ? std::move(*_last) : std::move(fallback);
        _last.reset();
        return result;
    }

private:
    Engine::Event<Args...> _event;
    std::optional<R> _last;
};

}  // namespace Pigmo::Minigames::Components
