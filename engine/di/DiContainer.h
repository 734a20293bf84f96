#pragma once
// Dependency injection: single instances bound under a contract type and resolved by type.
// A scene's container has the app container as its parent and falls back to it. The container
// does not own what it binds; app bindings live for the run, scene bindings die with the scene.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Engine {

class DiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DemangledTypeName(const std::type_info& type);

class DiContainer {
public:
    explicit DiContainer(DiContainer* parent = nullptr) : _parent(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    template <class TContract, class T>
    void Bind(T* instance) {
        static_assert(std::is_convertible_v<T*, TContract*>, "instance must implement the contract");
        if (!instance)
            throw DiError("DiContainer.Bind<" + DemangledTypeName(typeid(TContract)) + ">: null instance");
        _bindings[std::type_index(typeid(TContract))] = static_cast<TContract*>(instance);
    }
    template <class T>
    void Bind(T* instance) {
        Bind<T, T>(instance);
    }
    template <class TContract>
    void Unbind() {
        _bindings.erase(std::type_index(typeid(TContract)));
    }

    template <class T>
    T* TryResolve() const {
        if constexpr (std::is_same_v<T, DiContainer>) return const_cast<DiContainer*>(this);
        for (auto* c = this; c; c = c->_parent) {
            auto it = c->_bindings.find(std::type_index(typeid(T)));
            if (it != c->_bindings.end()) return static_cast<T*>(it->second);
        }
        return nullptr;
    }
    template <class T>
    T& Resolve() const {
        if (T* p = TryResolve<T>()) return *p;
        throw DiError("DiContainer: nothing is bound for " + DemangledTypeName(typeid(T)));
    }
    template <class T>
    bool HasBinding() const {
        return TryResolve<T>() != nullptr;
    }

    DiContainer* parent() const { return _parent; }
    void set_parent(DiContainer* parent) { _parent = parent; }

private:
    DiContainer* _parent;
    std::unordered_map<std::type_index, void*> _bindings;
};

}  // namespace Engine
