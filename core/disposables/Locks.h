#pragma once
// Lock counters: locked while at least one key (Locks) or one live handle (DisposeLocks) is held.
// lockChanged is raised once per change of isLocked, never for a second key.

#include <memory>
#include <unordered_set>
#include <vector>

#include "core/disposables/Disposables.h"
#include "engine/core/Event.h"

namespace Tavo::Core {

class Locks {
public:
    void Lock(const void* key);
    void UnLock(const void* key);
    bool isLocked() const { return _isLocked; }

    Engine::Event<> lockChanged;

private:
    void Update();
    bool _isLocked = false;
    std::unordered_set<const void*> _queries;
};

class DisposeLocks {
public:
    DisposeLocks() = default;
    DisposeLocks(const DisposeLocks&) = delete;
    DisposeLocks& operator=(const DisposeLocks&) = delete;

    // A new handle; disposing it releases this lock.
    std::shared_ptr<DisposeInstance> Lock();
    // Forgets every handle without disposing it.
    void Clear();
    bool isLocked() const { return _isLocked; }

    Engine::Event<> lockChanged;

private:
    void OnDisposed(DisposeInstance& instance);
    void Update();
    bool _isLocked = false;
    std::vector<std::shared_ptr<DisposeInstance>> _queries;
    // Handles can outlive the lock; their handler checks this token first.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

}  // namespace Tavo::Core
