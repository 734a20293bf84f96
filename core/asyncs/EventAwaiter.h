#pragma once
// Named one-shot waits: an EventAwaiter completes its State once; EventAwaiters keeps a queue
// of them per event id (text, or an engine object's instance id) and completes a whole queue on
// Invoke, in the order enqueued.

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/asyncs/AsyncAwaiter.h"

namespace Engine {
class Object;
}

namespace Tavo::Core::Asyncs {

class EventAwaiter {
public:
    EventAwaiter() : State(std::make_shared<AsyncAwaiter<>>()) {}
    // Completes State once; later calls do nothing.
    void Invoke();

    std::shared_ptr<AsyncAwaiter<>> State;
};

class EventAwaiters {
public:
    using Map = std::unordered_map<std::string, std::deque<std::shared_ptr<EventAwaiter>>>;

    std::shared_ptr<EventAwaiter> Enqueue(const std::string& eventId);
    std::shared_ptr<EventAwaiter> Enqueue(const Engine::Object& object);
    void Invoke(const std::string& eventId);
    void Invoke(const Engine::Object& object);
    Map& GetAwaiters();

private:
    std::unique_ptr<Map> _awaiters;
};

}  // namespace Tavo::Core::Asyncs
