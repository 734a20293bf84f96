#pragma once
// Lookups over the open scenes: by tag, by type, and per scene through its root objects.
// Only active objects are searched, in the engine's order (roots in order, then pre-order).

#include <string>
#include <vector>

#include "engine/app/App.h"

namespace Tavo::Core {

class SceneObjectLookup {
public:
    // Of the active objects carrying `tag`, the T of the first that has one.
    template <class T>
    static T* ByTag(const std::string& tag) {
        T* found = nullptr;
        for (Engine::Scene* scene : Engine::App::Current().openScenes()) {
            for (auto* root : scene->rootObjects()) {
                root->Visit(false, [&](const Engine::GameObject* g) {
                    if (g->CompareTag(tag)) found = g->GetComponent<T>();
                    return found != nullptr;
                });
                if (found) return found;
            }
        }
        return nullptr;
    }

    template <class T>
    static std::vector<T*> ByType() {
        return Engine::App::Current().FindObjectsOfType<T>();
    }

    template <class T>
    static T* FindComponent(const Engine::Scene& scene) {
        for (auto* root : scene.rootObjects())
            if (T* p = root->GetComponentInChildren<T>()) return p;
        return nullptr;
    }

    // Appends without emptying `result` first.
    template <class T>
    static void FindComponents(const Engine::Scene& scene, std::vector<T*>& result) {
        for (auto* root : scene.rootObjects())
            for (T* p : root->GetComponentsInChildren<T>()) result.push_back(p);
    }
};

}  // namespace Tavo::Core
