/*
 * Keeps the objects a scene owns and, apart from them, the ordered list of its roots, and holds
 * the process-wide table of scene builders. Adopt and Release pass ownership and keep the object's
 * scene pointer in step; the root list is changed by separate calls. Access to the table goes
 * through one mutex.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/scene/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, DiContainer* parentContainer)
    : _name(std::move(name)), _container(parentContainer) {}

Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->_scene = this;
    _objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i].get() == object) {
            auto out = std::move(_objects[i]);
            // The last object fills the gap, so nothing is shifted but order is not kept: taking A
            // from [A, B, C] leaves [C, B].
            _objects[i] = std::move(_objects.back());
            _objects.pop_back();
            out->_scene = nullptr;
            return out;
        }
    return nullptr;
}

void Scene::AddRoot(GameObject* object, int index) {
    // With three roots, -1 or 3 appends and 1 inserts before the second.
    if (index < 0 || index >= int(_roots.size()))
        _roots.push_back(object);
    else
        _roots.insert(_roots.begin() + index, object);
}

void Scene::RemoveRoot(GameObject* object) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), object), _roots.end());
}

namespace {
std::mutex g_registryMutex;
std::map<std::string, SceneBuilder>& Registry() {
    // Built on first use, so registering from another file's static initializer works whatever the
    // initialization order.
    static std::map<std::string, SceneBuilder> r;
    return r;
}
}  // namespace

void SceneRegistry::Register(const std::string& address, SceneBuilder builder) {
    std::lock_guard lock(g_registryMutex);
    Registry()[address] = std::move(builder);
}

std::vector<std::string> SceneRegistry::Addresses() {
    std::lock_guard lock(g_registryMutex);
    std::vector<std::string> out;
    for (auto& [address, builder] : Registry()) out.push_back(address);
    return out;
}

bool SceneRegistry::Contains(const std::string& address) {
    std::lock_guard lock(g_registryMutex);
    return Registry().count(address) != 0;
}

const SceneBuilder* SceneRegistry::Find(const std::string& address) {
    std::lock_guard lock(g_registryMutex);
    auto it = Registry().find(address);
    // Map nodes do not move, so the pointer outlives the lock and stays valid until this address
    // is unregistered.
    return it == Registry().end() ? nullptr : &it->second;
}

void SceneRegistry::Unregister(const std::string& address) {
    std::lock_guard lock(g_registryMutex);
    Registry().erase(address);
}

}  // namespace Engine
