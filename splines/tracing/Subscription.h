#pragma once
// A subscription to an event of another scene object, dropped when the subscription goes: a
// component holds one per event it listens to, so a destroyed listener is never called, and a
// publisher destroyed first is simply not touched.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Tavo::Game::LearnWrite {

template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Subscribes `handler` to `event`, which lives as long as `owner`.
    void Set(const Engine::Object* owner, Engine::Event<Args...>& event,
             typename Engine::Event<Args...>::Handler handler) {
        Reset();
        _owner = owner->liveness();
        _event = &event;
        _connection = event.Subscribe(std::move(handler));
    }
    void Reset() {
        if (_event && _owner && _owner->alive) _event->Unsubscribe(_connection);
        _event = nullptr;
        _owner.reset();
    }

private:
    std::shared_ptr<Engine::Detail::Liveness> _owner;
    Engine::Event<Args...>* _event = nullptr;
    Engine::EventConnection _connection;
};

}  // namespace Tavo::Game::LearnWrite
