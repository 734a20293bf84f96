/*
 * Recycles instances of a template together with the data and listeners bound to them. Spawn takes
 * the oldest returned item or builds one, records it as alive and notifies it; Return accepts only
 * an item recorded as alive, notifies it and queues it for reuse. Item construction runs the user
 * data factory and gathers the listeners, so a factory has to be set before the first Spawn whose
 * item should use it.
 */
#pragma once
// A pool of scene objects made from one template. Returned items wait in a first-in-first-out
// queue and are handed out again before anything new is made. Each item carries user data and
// the create, spawn and die listeners found on its instance when it was made (components of the
// instance and its active descendants, in search order, then the user data when it listens).
// The pool never activates, deactivates or destroys instances; listeners do what the game needs.
// One arguments object serves every notification: read it during the call, do not keep it.
// Main thread only.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace Tavo::CoreUtils::Sources::Core::Collections::TemplatesPool {

// The pool fills in the instance before each notification, so a listener can tell which object it
// is about.
struct TemplatesPoolEventArgs {
    ::Engine::GameObject* instance = nullptr;
};

// The sender is the pool that raises the notification.
using TemplatesPoolEventArgsEvent = ::Engine::Event<const void*, TemplatesPoolEventArgs&>;

class ITemplatesPoolCreateListener {
public:
    virtual ~ITemplatesPoolCreateListener() = default;
    virtual void OnCreate(const void* sender, TemplatesPoolEventArgs& args) = 0;
};
class ITemplatesPoolSpawnListener {
public:
    virtual ~ITemplatesPoolSpawnListener() = default;
    virtual void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) = 0;
};
class ITemplatesPoolDieListener {
public:
    virtual ~ITemplatesPoolDieListener() = default;
    virtual void OnDie(const void* sender, TemplatesPoolEventArgs& args) = 0;
};

template <class T>
class IUserDataFactory {
public:
    virtual ~IUserDataFactory() = default;
    virtual T Create() = 0;
};

template <class T>
class IUserDataFactoryPropertyInjection {
public:
    virtual ~IUserDataFactoryPropertyInjection() = default;
    virtual std::shared_ptr<IUserDataFactory<T>> userDataFactory() const = 0;
    virtual void set_userDataFactory(std::shared_ptr<IUserDataFactory<T>> factory) = 0;
};

// Picks out shared handles at compile time, for which the default factory must make an object and
// not just a handle.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A new T from its parameterless constructor; for a shared handle, a new object.
template <class T>
class UserDataFactoryDefault final : public IUserDataFactory<T> {
public:
    // T{} on a shared_ptr would be a null handle, so the pointed-to type is built instead.
    T Create() override {
        if constexpr (IsSharedPtr<T>::value)
            return std::make_shared<typename T::element_type>();
        else
            return T{};
    }
};

// A scene component that turns the three notifications into events.
class TemplatesPoolListener : public ::Engine::Component,
                              public ITemplatesPoolCreateListener,
                              public ITemplatesPoolSpawnListener,
                              public ITemplatesPoolDieListener {
public:
    void OnCreate(const void* sender, TemplatesPoolEventArgs& args) override { onCreate.Raise(sender, args); }
    void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) override { onSpawn.Raise(sender, args); }
    void OnDie(const void* sender, TemplatesPoolEventArgs& args) override { onDie.Raise(sender, args); }

    // Raised inside the Spawn that made the instance, and not again on reuse. A subscriber added
    // after that Spawn returns misses it, whereas onSpawn comes with every Spawn of the item.
    TemplatesPoolEventArgsEvent onCreate;
    TemplatesPoolEventArgsEvent onSpawn;
    TemplatesPoolEventArgsEvent onDie;
};

namespace Detail {
// A listener and, for a component, a handle that tells whether it still lives: a destroyed
// component is skipped instead of called.
template <class L>
struct ListenerSlot {
    L* listener = nullptr;
    ::Engine::Ref<::Engine::Component> owner;
    // User data has no owner component, so its owner handle is empty by design. Without this flag
    // it would look like a destroyed component and be skipped.
    bool isComponent = false;
    L* get() const { return !isComponent || owner ? listener : nullptr; }
};

// Finds the object that may implement a listener interface: the target of a type with get(), such
// as a shared_ptr, or the address of a plain class value. Other types, such as int, give a null
// void pointer, and since void is not polymorphic, Collect compiles no cast for them.
template <class T>
auto* UserDataObject(T& data) {
    if constexpr (requires { data.get(); })
        return data.get();
    else if constexpr (std::is_class_v<T>)
        return &data;
    else
        return static_cast<void*>(nullptr);
}
}  // namespace Detail

template <class T>
class TemplatesPoolItem : public ITemplatesPoolCreateListener,
                          public ITemplatesPoolSpawnListener,
                          public ITemplatesPoolDieListener {
public:
    // The instance and user data are initialized before the body runs, which Collect relies on.
    // Without a factory the data is T{}, so a shared handle is null and adds no listener.
    TemplatesPoolItem(::Engine::GameObject* instance, const std::shared_ptr<IUserDataFactory<T>>& factory)
        : _instance(instance), _userData(factory ? factory->Create() : T{}) {
        Collect(_createListeners);
        Collect(_spawnListeners);
        Collect(_dieListeners);
    }
    // Not copyable, because a slot may point into this item's own user data; a copied slot would
    // still point at the original item.
    TemplatesPoolItem(const TemplatesPoolItem&) = delete;
    TemplatesPoolItem& operator=(const TemplatesPoolItem&) = delete;

    ::Engine::GameObject* instance() const { return _instance.get(); }
    // Change the data in place. The slots point at the object found at construction, so a
    // different handle stored here is not registered as a listener.
    T& userData() { return _userData; }
    const T& userData() const { return _userData; }

    void OnCreate(const void* sender, TemplatesPoolEventArgs& args) override {
        // Each slot is tested just before its call, so a component destroyed by an earlier
        // listener in the same pass is skipped.
        for (auto& s : _createListeners)
            if (auto* l = s.get()) l->OnCreate(sender, args);
    }
    void OnSpawn(const void* sender, TemplatesPoolEventArgs& args) override {
        for (auto& s : _spawnListeners)
            if (auto* l = s.get()) l->OnSpawn(sender, args);
    }
    void OnDie(const void* sender, TemplatesPoolEventArgs& args) override {
        for (auto& s : _dieListeners)
            if (auto* l = s.get()) l->OnDie(sender, args);
    }

private:
    // Runs once per listener kind. The cast must be dynamic because the listener interfaces are
    // unrelated to Component. Components added to the instance later are not picked up, as the
    // lists are never rebuilt.
    template <class L>
    void Collect(std::vector<Detail::ListenerSlot<L>>& list) {
        if (auto* object = _instance.get())
            for (::Engine::Component* c : object->GetComponentsInChildren<::Engine::Component>())
                if (auto* l = dynamic_cast<L*>(c)) list.push_back({l, c, true});
        auto* data = Detail::UserDataObject(_userData);
        if constexpr (std::is_polymorphic_v<std::remove_pointer_t<decltype(data)>>)
            if (auto* l = dynamic_cast<L*>(data)) list.push_back({l, nullptr, false});
    }

    ::Engine::Ref<::Engine::GameObject> _instance;
    T _userData;
    std::vector<Detail::ListenerSlot<ITemplatesPoolCreateListener>> _createListeners;
    std::vector<Detail::ListenerSlot<ITemplatesPoolSpawnListener>> _spawnListeners;
    std::vector<Detail::ListenerSlot<ITemplatesPoolDieListener>> _dieListeners;
};

template <class T>
class ITemplatePool {
public:
    using Item = std::shared_ptr<TemplatesPoolItem<T>>;
    virtual ~ITemplatePool() = default;
    virtual Item Spawn() = 0;
    virtual void Return(const Item& item) = 0;
};

template <class T>
class ITemplatePoolFactory {
public:
    virtual ~ITemplatePoolFactory() = default;
    virtual std::shared_ptr<ITemplatePool<T>> CreatePool(const ::Engine::Template& prototype,
                                                         ::Engine::Transform* parent) = 0;
};

template <class T>
class TemplatePoolRuntime : public ITemplatePool<T>, public IUserDataFactoryPropertyInjection<T> {
public:
    using Item = typename ITemplatePool<T>::Item;

    TemplatePoolRuntime(::Engine::Template prototype, ::Engine::Transform* parent)
        : _prototype(std::move(prototype)), _parent(parent) {}

    // Reuse follows the order of return: after spawning A and B, returning B and then A, the next
    // Spawn gives B. A reused item gets OnSpawn only; a new one gets OnCreate and then OnSpawn.
    Item Spawn() override {
        Item item;
        if (!_dead.empty()) {
            item = std::move(_dead.front());
            _dead.pop_front();
        } else {
            ::Engine::GameObject* instance = ::Engine::App::Current().Instantiate(_prototype, _parent.get());
            item = std::make_shared<TemplatesPoolItem<T>>(instance, userDataFactory_);
            _templatesPoolEventArgs.instance = item->instance();
            item->OnCreate(this, _templatesPoolEventArgs);
        }
        // Recorded before OnSpawn runs, so aliveCount already includes the item when its listeners
        // are called.
        _alive.insert(item);
        // Set again even for a new item, because a listener that spawned or returned something
        // during OnCreate would have changed the shared arguments.
        _templatesPoolEventArgs.instance = item->instance();
        item->OnSpawn(this, _templatesPoolEventArgs);
        return item;
    }

    // Membership in the alive set decides whether the item belongs here. An item from another
    // pool, a null item or one already returned is only logged, and both collections stay as they
    // were.
    void Return(const Item& item) override {
        if (_alive.count(item)) {
            _templatesPoolEventArgs.instance = item->instance();
            item->OnDie(this, _templatesPoolEventArgs);
            // The item is queued only after OnDie has finished, so a Spawn made by one of its
            // listeners cannot hand out this same item.
            _alive.erase(item);
            _dead.push_back(item);
            return;
        }
        ::Engine::GameObject* instance = item ? item->instance() : nullptr;
        ::Engine::Log::Error("TemplatePoolRuntime: bastard instance", instance);
        // Tells a repeated return from a foreign item for the log by looking for the same instance
        // among the queued items.
        for (auto& dead : _dead)
            if (dead->instance() == instance)
                ::Engine::Log::Error("TemplatePoolRuntime: repeatedly return instance", instance);
    }

    std::shared_ptr<IUserDataFactory<T>> userDataFactory() const override { return userDataFactory_; }
    // Applies to items made from now on; alive and queued items keep the user data they were built
    // with.
    void set_userDataFactory(std::shared_ptr<IUserDataFactory<T>> factory) override {
        userDataFactory_ = std::move(factory);
    }

    size_t aliveCount() const { return _alive.size(); }
    size_t deadCount() const { return _dead.size(); }

private:
    ::Engine::Template _prototype;
    ::Engine::Ref<::Engine::Transform> _parent;
    // Compares handles by pointer identity. The set shares ownership, so an item that the caller
    // drops without returning stays alive as long as the pool.
    std::unordered_set<Item> _alive;
    std::deque<Item> _dead;
    TemplatesPoolEventArgs _templatesPoolEventArgs;
    std::shared_ptr<IUserDataFactory<T>> userDataFactory_;
};

// Each call makes a separate pool with its own queue. The pool starts without a user data factory,
// so its items hold T{} until one is set.
template <class T>
class TemplatePoolRuntimeFactory final : public ITemplatePoolFactory<T> {
public:
    std::shared_ptr<ITemplatePool<T>> CreatePool(const ::Engine::Template& prototype,
                                                 ::Engine::Transform* parent) override {
        return std::make_shared<TemplatePoolRuntime<T>>(prototype, parent);
    }
};

}  // namespace Tavo::CoreUtils::Sources::Core::Collections::TemplatesPool
