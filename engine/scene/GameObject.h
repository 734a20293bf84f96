#pragma once
// A node of a scene: a name, an active flag, a tag and layer, a Transform and components.
// The scene owns its objects; everything else holds Ref<T>. Destroy is deferred to the end of the
// frame. Component queries search this object, then descendants in pre-order (children in order).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an object under `parent`, or as a root of the scene being built (or the active one).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    const std::string& tag() const { return _tag; }
    void set_tag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int layer() const { return _layer; }
    void set_layer(int layer);

    // Adds a component; on an active object outside a build it wakes (Awake, OnEnable) at once.
    // A Transform-derived type replaces the object's transform, keeping its values and children.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Transform, T>) {
            ReplaceTransform(std::move(c));
        } else {
            Attach(std::move(c));
        }
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (c->_destroyed)
                continue;
            else if (auto* p = dynamic_cast<T*>(c.get()))
                return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* p = GetComponent<T>()) return p;
        return AddComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const GameObject* g) {
            found = g->GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](const GameObject* g) {
            for (auto* p : g->GetComponents<T>()) out.push_back(p);
            return false;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->parent())
            if (T* p = t->gameObject()->GetComponent<T>()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (Transform* t = _transform; t; t = t->parent())
            for (auto* p : t->gameObject()->GetComponents<T>()) out.push_back(p);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Pre-order walk of this object and its descendants; `visit` returns true to stop.
    // Without includeInactive an inactive object and its subtree are skipped.
    template <class F>
    bool Visit(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return false;
        if (visit(this)) return true;
        for (Transform* child : _transform->children())
            if (child->gameObject()->Visit(includeInactive, visit)) return true;
        return false;
    }

private:
    friend class App;
    friend class Scene;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    // Enable or disable the components of this subtree after an activity change.
    void PropagateActivation(bool nowActive, bool isRoot = true);

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    std::string _tag = "Untagged";
    int _layer = 0;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

// Deferred destruction of an object (with its subtree) or of a component.
void Destroy(Object* object);
void Destroy(const Ref<GameObject>& object);
// Immediate destruction, for tests and teardown.
void DestroyImmediate(Object* object);
// Moves a root object to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine
