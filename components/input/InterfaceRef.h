#pragma once
// A weak handle to an interface that a scene component implements (a draggable, a drop target):
// it reads as null once the component is destroyed, like Engine::Ref.

#include <memory>

#include "engine/core/Object.h"

namespace Pigmo::Minigames::Components {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(I* p) : _ptr(p) {
        if (auto* o = dynamic_cast<const Engine::Object*>(p))
            _life = o->liveness();
        else
            _ptr = nullptr;
    }
    I* get() const { return (_ptr && _life && _life->alive) ? _ptr : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    I* _ptr = nullptr;
    std::shared_ptr<Engine::Detail::Liveness> _life;
};

}  // namespace Pigmo::Minigames::Components
