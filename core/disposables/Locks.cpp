/*
 * Reduces a collection of keys or handles to one locked flag. Every change to the collection is
 * followed by Update, which compares its emptiness with the stored flag.
 */
#include "core/disposables/Locks.h"

#include <algorithm>

namespace Tavo::Core {

namespace {
// Raises `changed` only when the lock state flips, never for a second key.
void TrackLocked(bool& isLocked, bool locked, Engine::Event<>& changed) {
    if (locked == isLocked) return;
    // Stored before the event, so a handler that asks isLocked sees the new state.
    isLocked = locked;
    changed.Raise();
}
}  // namespace

void Locks::Lock(const void* key) {
    _queries.insert(key);
    Update();
}

// Keys form a set: one UnLock releases a key however often it was locked.
void Locks::UnLock(const void* key) {
    _queries.erase(key);
    Update();
}

void Locks::Update() { TrackLocked(_isLocked, !_queries.empty(), lockChanged); }

std::shared_ptr<DisposeInstance> DisposeLocks::Lock() {
    auto instance = std::make_shared<DisposeInstance>();
    std::weak_ptr<char> alive = _alive;
    instance->disposed.Subscribe([this, alive](DisposeInstance& d) {
        if (!alive.expired()) OnDisposed(d);
    });
    _queries.push_back(instance);
    Update();
    return instance;
}

void DisposeLocks::Clear() {
    _queries.clear();
    Update();
}

void DisposeLocks::OnDisposed(DisposeInstance& instance) {
    auto it = std::find_if(_queries.begin(), _queries.end(), [&](auto& q) { return q.get() == &instance; });
    // After Clear a handle is no longer listed, and disposing it then changes nothing.
    if (it != _queries.end()) _queries.erase(it);
    Update();
}

void DisposeLocks::Update() { TrackLocked(_isLocked, !_queries.empty(), lockChanged); }

}  // namespace Tavo::Core
