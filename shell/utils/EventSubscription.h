#pragma once
// One handler on an Engine::Event, removed when this object goes (or on Reset). Held as a member,
// it ties a subscription to its owner's life. The event must outlive the subscription or be
// reset first.

#include <utility>

#include "engine/core/Event.h"

namespace Pigmo::Utils {

template <class... Args>
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(Engine::Event<Args...>& event, typename Engine::Event<Args...>::Handler handler)
        : _event(&event), _connection(event.Subscribe(std::move(handler))) {}
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& o) noexcept
        : _event(std::exchange(o._event, nullptr)), _connection(std::exchange(o._connection, {})) {}
    EventSubscription& operator=(EventSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _event = std::exchange(o._event, nullptr);
            _connection = std::exchange(o._connection, {});
        }
        return *this;
    }
    ~EventSubscription() { Reset(); }

    void Reset() {
        if (_event) _event->Unsubscribe(_connection);
        _event = nullptr;
        _connection = {};
    }
    explicit operator bool() const { return _event != nullptr; }

private:
    Engine::Event<Args...>* _event = nullptr;
    Engine::EventConnection _connection;
};

}  // namespace Pigmo::Utils
