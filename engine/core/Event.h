#pragma once
// Multicast event. Handlers run in subscription order over a snapshot of the list, so adding or
// removing a handler inside a raise takes effect at the next raise. The list is copy-on-write:
// a raise allocates nothing. An exception in a handler ends that raise and reaches the raiser.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

struct EventConnection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventConnection&) const = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventConnection Subscribe(Handler handler) {
        auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
        EventConnection c{++_nextId};
        next->emplace_back(c.id, std::move(handler));
        _handlers = std::move(next);
        return c;
    }

    // Removes one registration; unknown connections are ignored.
    void Unsubscribe(EventConnection c) {
        if (!_handlers || !c) return;
        auto next = std::make_shared<List>();
        next->reserve(_handlers->size());
        for (auto& h : *_handlers)
            if (h.first != c.id) next->push_back(h);
        _handlers = next->empty() ? nullptr : std::move(next);
    }

    void Clear() { _handlers.reset(); }
    bool Empty() const { return !_handlers || _handlers->empty(); }
    size_t Count() const { return _handlers ? _handlers->size() : 0; }

    template <class... A>
    void Raise(A&&... args) const {
        auto snapshot = _handlers;  // keeps the list alive even if a handler clears the event
        if (!snapshot) return;
        for (auto& h : *snapshot) h.second(args...);
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

private:
    using List = std::vector<std::pair<uint64_t, Handler>>;
    std::shared_ptr<const List> _handlers;
    uint64_t _nextId = 0;
};

}  // namespace Engine
