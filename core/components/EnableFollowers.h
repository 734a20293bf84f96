#pragma once
// Components that follow the enabled state of their object: each acts on every enable and disable
// (an object's activation counts). Lists of targets are collected again at every event, from the
// object and its active descendants, in the engine's search order.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core {

class EventTrigger : public Engine::Component {
public:
    Engine::Event<> enable;
    Engine::Event<> disable;

    void OnEnable() override { enable.Raise(); }
    void OnDisable() override { disable.Raise(); }
};

// Enables or disables every T of its object and active descendants with itself; when created it
// sets them to its own enabled state.
template <class T>
class EnableGroup : public Engine::Component {
public:
    void Awake() override { SetAll(enabled()); }
    void OnEnable() override { SetAll(true); }
    void OnDisable() override { SetAll(false); }

protected:
    void SetAll(bool value) {
        _childs = gameObject()->template GetComponentsInChildren<T>();
        for (T* c : _childs)
            if (static_cast<Engine::Component*>(c) != this) c->set_enabled(value);
    }
    std::vector<T*> _childs;
};

}  // namespace Tavo::Core

namespace Engine {
class ParticleSystem;
}

namespace Tavo::Core {

// Plays the first particle system of its object or descendants on enable and stops its emission
// on disable (live particles finish). Does nothing when there is none.
class ParticlesTrigger : public Engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _isValid = false;
};

}  // namespace Tavo::Core
