#pragma once
// An engine operation that finishes later (a scene or asset load, a web request): a done flag,
// progress 0..1 and a completed event raised on the main thread. OnCompleted after completion
// calls the handler at once, so nobody waits on an operation that already ended.

#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace Engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return _done; }
    float progress() const { return _progress; }
    void SetProgress(float p) { _progress = p < 0 ? 0 : (p > 1 ? 1 : p); }

    void OnCompleted(std::function<void(AsyncOperation&)> handler) {
        if (_done) {
            handler(*this);
            return;
        }
        _completed.Subscribe(std::move(handler));
    }
    // As OnCompleted, with a connection that Unsubscribe takes back (an empty one when the
    // operation had already ended and the handler ran at once).
    EventConnection Subscribe(std::function<void(AsyncOperation&)> handler) {
        if (_done) {
            handler(*this);
            return {};
        }
        return _completed.Subscribe(std::move(handler));
    }
    void Unsubscribe(EventConnection c) { _completed.Unsubscribe(c); }
    // Marks the operation done (progress 1) and raises the completed handlers once.
    void Complete() {
        if (_done) return;
        _done = true;
        _progress = 1;
        auto self = shared_from_this();
        _completed.Raise(*this);
        _completed.Clear();
    }

private:
    bool _done = false;
    float _progress = 0;
    Event<AsyncOperation&> _completed;
};

}  // namespace Engine
