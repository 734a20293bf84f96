#pragma once
// A cancellation token: Cancel terminates every promise registered with it at that moment, in
// registration order, over a snapshot of its handlers. It keeps no cancelled flag and can be
// cancelled again; a promise registered after a Cancel waits for the next one. A shared handle:
// default-constructed it is empty ("no token"), Create makes one.

#include <memory>

#include "engine/core/Event.h"

namespace Tavo::Core::Asyncs {

namespace Detail {
struct TokenState {
    Engine::Event<> cancel;
};
}  // namespace Detail

class PromiseCancellationToken {
public:
    PromiseCancellationToken() = default;
    PromiseCancellationToken(std::nullptr_t) {}
    [[nodiscard]] static PromiseCancellationToken Create() {
        PromiseCancellationToken t;
        t._state = std::make_shared<Detail::TokenState>();
        return t;
    }

    // Raises `cancel` if it has handlers; an exception in one stops that pass.
    void Cancel() const {
        if (!_state || _state->cancel.Empty()) return;
        auto keep = _state;
        keep->cancel.Raise();
    }
    Engine::Event<>& cancel() const { return _state->cancel; }

    explicit operator bool() const { return bool(_state); }
    bool operator==(const PromiseCancellationToken& o) const { return _state == o._state; }

private:
    std::shared_ptr<Detail::TokenState> _state;
};

}  // namespace Tavo::Core::Asyncs
