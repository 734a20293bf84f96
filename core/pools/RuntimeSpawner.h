#pragma once
// A minimal spawner: a new copy of a template under a parent, and a typed form that returns the
// new object's component of a kind.

#include "engine/app/App.h"

namespace Tavo::CoreUtils::Sources::Core {

class IProtoSpawner {
public:
    virtual ~IProtoSpawner() = default;
    virtual ::Engine::GameObject* Spawn(const ::Engine::Template& origin, ::Engine::Transform* parent) = 0;
};

class RuntimeSpawner final : public IProtoSpawner {
public:
    ::Engine::GameObject* Spawn(const ::Engine::Template& origin, ::Engine::Transform* parent) override {
        return ::Engine::App::Current().Instantiate(origin, parent);
    }
};

class ProtoSpawnerExtensions {
public:
    // The T of the spawned object, or none when it has none.
    template <class T>
    static T* Spawn(IProtoSpawner& protoSpawner, const ::Engine::Template& origin,
                    ::Engine::Transform* parent) {
        ::Engine::GameObject* object = protoSpawner.Spawn(origin, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
};

}  // namespace Tavo::CoreUtils::Sources::Core
