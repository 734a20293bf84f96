/*
 * Completes one-shot waits queued per event id, front first, in a map made at first use. An engine
 * object is keyed by its instance id as text, so object 42 and the id "42" share one queue.
 */
#include "core/asyncs/EventAwaiter.h"

#include "engine/core/Object.h"

namespace Tavo::Core::Asyncs {

void EventAwaiter::Invoke() {
    if (!State) return;
    // State is emptied before Complete runs, so a nested Invoke from the completion finds null and
    // returns.
    auto state = std::move(State);
    State.reset();
    state->Complete();
}

std::shared_ptr<EventAwaiter> EventAwaiters::Enqueue(const std::string& eventId) {
    auto awaiter = std::make_shared<EventAwaiter>();
    GetAwaiters()[eventId].push_back(awaiter);
    return awaiter;
}

std::shared_ptr<EventAwaiter> EventAwaiters::Enqueue(const Engine::Object& object) {
    return Enqueue(std::to_string(object.GetInstanceID()));
}

void EventAwaiters::Invoke(const std::string& eventId) {
    auto& map = GetAwaiters();
    auto it = map.find(eventId);
    if (it == map.end()) return;
    // Awaiters enqueued while this runs are completed too, as the queue is read to its end.
    while (!it->second.empty()) {
        auto awaiter = std::move(it->second.front());
        it->second.pop_front();
        awaiter->Invoke();
        // Completion code may add ids, and a rehash invalidates the iterator, so the queue is
        // looked up again.
        it = map.find(eventId);
        if (it == map.end()) return;
    }
}

void EventAwaiters::Invoke(const Engine::Object& object) { Invoke(std::to_string(object.GetInstanceID())); }

EventAwaiters::Map& EventAwaiters::GetAwaiters() {
    if (!_awaiters) _awaiters = std::make_unique<Map>();
    return *_awaiters;
}

}  // namespace Tavo::Core::Asyncs
