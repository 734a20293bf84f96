/*
 * Stores a transform's pose relative to its parent and works out world values by walking up the
 * chain, with no cached result to refresh. Edits also raise change stamps: an overall one, one for
 * changes that may show on any layer, and one per layer for changes confined to it, so a reader
 * can tell whether the layers it draws were touched. Reparenting updates parent links, sibling or
 * root lists and scene ownership together, then passes on a change of activity.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/app/App.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/UncountedChange.h"

namespace Engine {

namespace {
std::atomic<uint64_t> g_changeStamp{1};                 // every change
std::atomic<uint64_t> g_sharedStamp{1};                 // changes that can show on any layer
std::array<std::atomic<uint64_t>, 32> g_layerStamps{};  // changes of childless transforms, by layer
thread_local int g_uncounted = 0;                       // open UncountedChanges scopes
}  // namespace

UncountedChanges::UncountedChanges() { ++g_uncounted; }
UncountedChanges::~UncountedChanges() { --g_uncounted; }
void MarkUncountedChange() { g_changeStamp.fetch_add(1, std::memory_order_relaxed); }

uint64_t Transform::ChangeStamp() { return g_changeStamp.load(std::memory_order_relaxed); }
uint64_t Transform::ChangeStamp(uint32_t layerMask) {
    // Folds the shared stamp and the selected layers' stamps into one value, wrapping on overflow.
    // With mask 5, shared stamp 1 and stamps 2 and 7 on layers 0 and 2 it is (1 * 1000003 + 2) *
    // 1000003 + 7. Compare results for equality only, and for the same mask; larger does not mean
    // later.
    uint64_t h = g_sharedStamp.load(std::memory_order_relaxed);
    for (int l = 0; l < 32; ++l)
        if ((layerMask >> l) & 1u)
            h = h * 1000003u + g_layerStamps[size_t(l)].load(std::memory_order_relaxed);
    return h;
}
void Transform::MarkChanged() {
    g_changeStamp.fetch_add(1, std::memory_order_relaxed);
    g_sharedStamp.fetch_add(1, std::memory_order_relaxed);
}
namespace {
// Whether the transform and every descendant sit on `layer`, looking at no more than `budget`
// transforms: a change of such a small subtree shows only on that layer.
bool SubtreeOnLayer(const Transform& t, int layer, int& budget) {
    // The budget is shared by the whole recursion: 16 covers the transform and 15 descendants, and
    // the 17th visit fails.
    if (--budget < 0 || !t.gameObject() || t.gameObject()->layer() != layer) return false;
    for (const Transform* c : t.children())
        if (!SubtreeOnLayer(*c, layer, budget)) return false;
    return true;
}
}  // namespace

void Transform::MarkOwnChange() {
    // The counter is per thread and allows nested scopes. Within one, a write raises the overall
    // stamp alone, so ChangeStamp(mask) does not move.
    if (g_uncounted) {
        MarkUncountedChange();
        return;
    }
    const GameObject* g = gameObject();
    int budget = 16;  // a hand with its picture, not a whole menu
    if (!g || g->layer() < 0 || g->layer() > 31 ||
        (!_children.empty() && !SubtreeOnLayer(*this, g->layer(), budget))) {
        MarkChanged();
        return;
    }
    g_changeStamp.fetch_add(1, std::memory_order_relaxed);
    // A reader whose mask leaves out this layer sees no change.
    g_layerStamps[size_t(g->layer())].fetch_add(1, std::memory_order_relaxed);
}

// Writing the value a transform already has changes nothing on screen: an animator holding a
// pose writes it every frame, and must not make every frame a whole recomposite.
void Transform::set_localPosition(Vector3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkOwnChange();
}
void Transform::set_localRotation(Quaternion q) {
    if (q == _localRotation) return;
    _localRotation = q;
    MarkOwnChange();
}
void Transform::set_localScale(Vector3 s) {
    if (s == _localScale) return;
    _localScale = s;
    MarkOwnChange();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::set_position(Vector3 p) {
    set_localPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::set_rotation(Quaternion q) {
    // World is parent times local, so local is the parent's inverse times world; the order matters
    // for rotations.
    set_localRotation(_parent ? _parent->rotation().Inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    // Scales are multiplied per axis and rotation is ignored, so under a rotated, unevenly scaled
    // parent this is only an approximation.
    for (auto* p = _parent; p; p = p->_parent) s = Vector3::Scale(s, p->_localScale);
    return s;
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else if (gameObject() && gameObject()->scene()) {
        gameObject()->scene()->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent == this || (parent && parent->IsChildOf(this))) return;  // would make a cycle
    GameObject* g = gameObject();
    bool wasActive = g->activeInHierarchy();
    // World values are read through the old parent, so they must be taken before the detach.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    Scene* target = parent ? parent->gameObject()->scene() : g->scene();
    if (target != g->scene()) {
        // Ownership of the whole subtree moves with it.
        std::vector<GameObject*> subtree;
        // Inactive objects are included, or they would stay owned by the old scene.
        g->Visit(true, [&](const GameObject* o) {
            subtree.push_back(const_cast<GameObject*>(o));
            return false;
        });
        for (auto* o : subtree) target->Adopt(o->scene()->Release(o));
    }
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        target->AddRoot(g);

    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPos);
            _localRotation = parent->rotation().Inverse() * worldRot;
            Vector3 ps = parent->lossyScale();
            // A zero parent scale cannot be undone, so the world value is kept; otherwise world 6
            // under parent 2 gives local 3.
            auto div = [](float a, float b) { return b != 0 ? a / b : a; };
            _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // The pose was written directly, not through the setters, so this one mark covers the whole
    // move.
    MarkChanged();
    bool nowActive = g->activeInHierarchy();
    // Done last, when links, lists and pose are complete, because handlers can run from here.
    if (wasActive != nowActive) g->PropagateActivation(nowActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(_children.size())) return nullptr;
    return _children[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        auto* scene = gameObject()->scene();
        if (!scene) return 0;
        auto& roots = scene->rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : int(it - roots.begin());
    }
    const auto& list = _parent->_children;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& list = _parent->_children;
        // The index counts the list without this transform: moving A to 1 in [A, B, C] gives [B,
        // A, C]. Clamping turns 99 into the end.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        index = std::clamp(index, 0, int(list.size()));
        list.insert(list.begin() + index, this);
    } else if (auto* scene = gameObject()->scene()) {
        scene->RemoveRoot(gameObject());
        scene->AddRoot(gameObject(), index);
    }
    MarkChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? int(_parent->_children.size()) : 1 << 30); }

// Walks one name per level through direct children, taking the first match in sibling order,
// inactive ones included. "a/b" finds b under a, an empty path returns this transform, and a
// missing step gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; a null argument gives false.
    for (auto* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

}  // namespace Engine
