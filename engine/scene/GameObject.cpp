/*
 * Creates game objects inside a scene, attaches components and carries activity changes down the
 * hierarchy. A new object is handed to its scene before its transform is registered with App, so
 * registration sees an object that already has an owner. Activity is computed from the flags of
 * the object and its ancestors, not cached, so SetActive compares it before and after the change.
 */
#include "engine/scene/GameObject.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UncountedChange.h"
#include "engine/ui/GraphicDamage.h"

namespace Engine {

GameObject::GameObject(std::string name) { set_name(std::move(name)); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    App& app = App::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* g = owned.get();
    Scene* scene = parent ? parent->gameObject()->scene() : &app.creationScene();
    scene->Adopt(std::move(owned));
    auto t = std::make_unique<Transform>();
    g->_transform = t.get();
    t->_gameObject = g;
    g->_components.push_back(std::move(t));
    app.RegisterComponent(g->_transform);
    if (parent) {
        g->_transform->_parent = parent;
        parent->_children.push_back(g->_transform);
    } else {
        scene->AddRoot(g);
    }
    Transform::MarkChanged();
    return g;
}

void GameObject::set_layer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    Transform::MarkChanged();  // what the cameras see changes with it
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    // Read before the flag flips. Under an inactive parent it is false both before and after, so
    // nothing is propagated.
    bool was = activeInHierarchy();
    // A graphic going away shows only where it was drawn (told while it is still active).
    const bool reported = was && !value && UI::DamageWhereDrawn(*this);
    _activeSelf = value;
    bool now = activeInHierarchy();
    if (reported)
        MarkUncountedChange();
    else
        Transform::MarkChanged();
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive, bool isRoot) {
    App& app = App::Current();
    // Below the changed object, objects inactive by themselves keep their subtree inactive.
    if (!isRoot && !_activeSelf) return;
    // Indexed, with the size read each round, because handlers may add components and reallocate
    // the vector, which would break iterators.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (nowActive)
            app.Activate(c);
        else
            app.Deactivate(c);
    }
    auto children = _transform->children();  // handlers may reparent
    for (Transform* child : children) child->gameObject()->PropagateActivation(nowActive, false);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    App::Current().RegisterComponent(raw);
}

// Swaps in a Transform-derived component: local values, parent and children are copied over, then
// the relatives' pointers are redirected from the old one. The scene's root list holds game
// objects, so it needs no change.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    Transform* fresh = t.get();
    fresh->_gameObject = this;
    fresh->_localPosition = old->_localPosition;
    fresh->_localRotation = old->_localRotation;
    fresh->_localScale = old->_localScale;
    fresh->_parent = old->_parent;
    fresh->_children = old->_children;
    for (auto* child : fresh->_children) child->_parent = fresh;
    if (old->_parent)
        for (auto*& sib : old->_parent->_children)
            if (sib == old) sib = fresh;
    // The links are emptied first, so destroying the old transform cannot reach relatives that now
    // belong to the fresh one.
    old->_children.clear();
    old->_parent = nullptr;
    _transform = fresh;
    App& app = App::Current();
    for (auto& c : _components)
        if (c.get() == old) {
            old->_destroyed = true;
            app.DestroyNow(old);
            // Leaving at once keeps the loop from using an iterator that DestroyNow may have
            // invalidated.
            break;
        }
    _components.insert(_components.begin(), std::move(t));
    app.RegisterComponent(fresh);
}

void Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    App::Current().RequestDestroy(object);
}

void Destroy(const Ref<GameObject>& object) { Destroy(object.get()); }

void DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    App::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Passing a child moves the whole tree it belongs to, since the topmost ancestor is what is
    // moved.
    App::Current().MoveToPersistent(object->transform()->root()->gameObject());
}

}  // namespace Engine
