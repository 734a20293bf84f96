/*
 * Reads and writes transform poses and walks the child tree. The coordinate setters copy the whole
 * position, change the named parts and write it back, so the other coordinates stay as read; the
 * world and local setters differ only in which position they use. Callers must pass non-null
 * pointers.
 */
#include "core/extensions/TransformExtension.h"

#include <deque>

#include "engine/ui/RectTransform.h"

namespace Tavo::Core {

void TransformExtension::SetX(Engine::Transform* t, float x) {
    auto p = t->position();
    p.x = x;
    t->set_position(p);
}
void TransformExtension::SetY(Engine::Transform* t, float y) {
    auto p = t->position();
    p.y = y;
    t->set_position(p);
}
void TransformExtension::SetZ(Engine::Transform* t, float z) {
    auto p = t->position();
    p.z = z;
    t->set_position(p);
}
// One write covers both coordinates, where SetX followed by SetY would write the position twice.
void TransformExtension::SetXY(Engine::Transform* t, float x, float y) {
    auto p = t->position();
    p.x = x;
    p.y = y;
    t->set_position(p);
}
void TransformExtension::SetLocalX(Engine::Transform* t, float x) {
    auto p = t->localPosition();
    p.x = x;
    t->set_localPosition(p);
}
void TransformExtension::SetLocalY(Engine::Transform* t, float y) {
    auto p = t->localPosition();
    p.y = y;
    t->set_localPosition(p);
}
void TransformExtension::SetLocalZ(Engine::Transform* t, float z) {
    auto p = t->localPosition();
    p.z = z;
    t->set_localPosition(p);
}

void TransformExtension::GetChilds(const Engine::Transform* t, std::vector<Engine::Transform*>& result) {
    result.clear();
    result.insert(result.end(), t->children().begin(), t->children().end());
}

// The first-in, first-out queue gives the level order: a matching child is found before a matching
// grandchild under an earlier child. No match returns null.
Engine::Transform* TransformExtension::FindDeepChild(Engine::Transform* parent, std::string_view name) {
    std::deque<Engine::Transform*> queue{parent};
    while (!queue.empty()) {
        Engine::Transform* t = queue.front();
        queue.pop_front();
        if (t->name() == name) return t;
        queue.insert(queue.end(), t->children().begin(), t->children().end());
    }
    return nullptr;
}

void TransformExtension::DestroyAllChildren(Engine::Transform* t) {
    // There is no editor mode here, so destruction is always the deferred one.
    const auto& children = t->children();
    // Deferred destruction leaves the child list unchanged during the loop, which keeps the
    // reverse iterators valid.
    for (auto it = children.rbegin(); it != children.rend(); ++it) Engine::Destroy((*it)->gameObject());
}

void TransformExtension::LocalIdentity(Engine::Transform* t) {
    t->set_localPosition(Engine::Vector3::zero());
    t->set_localScale(Engine::Vector3::one());
    t->set_localRotation(Engine::Quaternion::identity());
}

Engine::Bounds TransformExtension::GetWorldBounds(const Engine::UI::RectTransform* rect) {
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Starts as a box of no size on the first corner; starting at the world origin would pull that
    // point into the result.
    Engine::Bounds bounds(corners[0], Engine::Vector3::zero());
    for (int i = 1; i < 4; ++i) bounds.Encapsulate(corners[i]);
    return bounds;
}

}  // namespace Tavo::Core
