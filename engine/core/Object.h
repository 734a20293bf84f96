#pragma once
// Base of everything a scene owns (game objects, components). An object has a name, a unique
// instance id and a liveness block that Ref<T> handles watch: once the object is destroyed the
// handles read as null ("a live object" is one not destroyed).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EmptyHandleError.h"

namespace Engine {

namespace Detail {
struct Liveness {
    bool alive = true;
};
}  // namespace Detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    virtual void set_name(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }
    bool IsAlive() const { return _liveness->alive; }
    // Destruction was requested and waits for the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    const std::shared_ptr<Detail::Liveness>& liveness() const { return _liveness; }

protected:
    void MarkDead() { _liveness->alive = false; }
    bool _destroyRequested = false;
    friend class App;
    friend class GameObject;

private:
    std::string _name;
    int _instanceId;
    std::shared_ptr<Detail::Liveness> _liveness;
};

namespace Detail {
[[noreturn]] void ThrowDeadRef();
}

// Weak handle to a scene object or component. Reads as null once its target was destroyed;
// `->` and `*` on it then throw EmptyHandleError rather than dereference null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = static_cast<const Object*>(p)->liveness();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _ptr(o.getUnchecked()), _life(o.life()) {}

    T* get() const { return (_ptr && _life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) Detail::ThrowDeadRef();
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        _ptr = nullptr;
        _life.reset();
    }

    T* getUnchecked() const { return _ptr; }
    const std::shared_ptr<Detail::Liveness>& life() const { return _life; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<Detail::Liveness> _life;
};

// True for a live object: not null and not destroyed.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace Engine
