/*
 * Forwards a component's calls to the game object it sits on and to the running App, which handles
 * activation and routines. Without an object, name() gives an empty string and transform() null.
 */
#include "engine/scene/Component.h"

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string empty;
    return _gameObject ? _gameObject->name() : empty;
}

void Component::set_name(std::string name) {
    if (_gameObject) _gameObject->set_name(std::move(name));
}

const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }

void Component::set_enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // Before Awake, after destruction or under an inactive object only the flag is stored. _awoken
    // is tested first, so the flag can be set on a component that has no game object yet.
    if (!_awoken || _destroyed || !_gameObject->activeInHierarchy()) return;
    if (value)
        App::Current().Activate(this);
    else
        App::Current().Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return App::Current().StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(const RoutineHandle& handle) { App::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { App::Current().StopRoutinesOf(this); }

}  // namespace Engine
