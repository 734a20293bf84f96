#pragma once
// A behaviour attached to a game object. Lifecycle, driven by the app's frame loop:
// Inject (once, before Awake, for objects built by a scene or template builder), Awake (at creation,
// or at first activation of an inactive object), OnEnable, Start (before the first Update),
// Update, LateUpdate, FixedUpdate, OnDisable, OnDestroy (at the end of the frame of Destroy).

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class DiContainer;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    void set_name(std::string name) override;

    bool enabled() const { return _enabled; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Iterator routines stepped once a frame; they end when this component is destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    virtual void Inject(DiContainer&) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Lifecycle bookkeeping, read by the frame loop.
    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

private:
    friend class GameObject;
    friend class App;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _injected = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    bool _destroyed = false;
    size_t _updateIndex = size_t(-1);
};

}  // namespace Engine
