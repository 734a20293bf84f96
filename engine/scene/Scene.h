#pragma once
// A loaded scene: its address, its root objects in order, the objects it owns and its DI container
// (whose parent is the app's). Scenes are built by builder functions registered under an address.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/DiContainer.h"

namespace Engine {

class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name, DiContainer* parentContainer);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const std::vector<GameObject*>& rootObjects() const { return _roots; }
    DiContainer& container() { return _container; }
    bool isLoaded() const { return _loaded; }
    size_t objectCount() const { return _objects.size(); }
    // A detached scene is not open: its objects are never injected, woken or updated (template
    // previews live in one).
    bool detached() const { return _detached; }
    void MarkDetached() { _detached = true; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;

private:
    friend class App;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void AddRoot(GameObject* object, int index = -1);
    void RemoveRoot(GameObject* object);

    std::string _name;
    DiContainer _container;
    std::vector<GameObject*> _roots;
    std::vector<std::unique_ptr<GameObject>> _objects;
    bool _loaded = false;
    bool _detached = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scene builders by address; "Scenes/MainMenu" and the like.
class SceneRegistry {
public:
    static void Register(const std::string& address, SceneBuilder builder);
    static bool Contains(const std::string& address);
    // Every registered address, sorted.
    static std::vector<std::string> Addresses();
    static const SceneBuilder* Find(const std::string& address);
    static void Unregister(const std::string& address);
};

// A template: a builder that makes a subtree under a parent and returns its root.
struct Template {
    std::string address;
    std::function<GameObject*(Transform* parent)> build;
    explicit operator bool() const { return bool(build); }
};

}  // namespace Engine

#include "engine/scene/GameObject.h"

namespace Engine {
template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto* root : _roots)
        if (T* p = root->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}
}  // namespace Engine
