#pragma once
// Transform shortcuts: one coordinate of the world or local position, direct children and their
// components, breadth-first search by name, destroying all children, resetting the local pose.

#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine::UI {
class RectTransform;
}

namespace Tavo::Core {

class TransformExtension {
public:
    static void SetX(Engine::Transform* t, float x);
    static void SetY(Engine::Transform* t, float y);
    static void SetZ(Engine::Transform* t, float z);
    static void SetXY(Engine::Transform* t, float x, float y);
    static void SetLocalX(Engine::Transform* t, float x);
    static void SetLocalY(Engine::Transform* t, float y);
    static void SetLocalZ(Engine::Transform* t, float z);

    // Empties `result`, then appends the direct children in order.
    static void GetChilds(const Engine::Transform* t, std::vector<Engine::Transform*>& result);

    // The T components on direct children, in the engine's search order (active objects only).
    template <class T>
    static std::vector<T*> GetChildComponents(const Engine::Transform* t) {
        std::vector<T*> out;
        for (T* c : t->gameObject()->GetComponentsInChildren<T>())
            if (c->transform()->parent() == t) out.push_back(c);
        return out;
    }

    // Breadth-first, the transform itself first; the shallowest match, first in child order, wins.
    static Engine::Transform* FindDeepChild(Engine::Transform* parent, std::string_view name);

    // Destroys every child object, last child first, at the end of the frame.
    static void DestroyAllChildren(Engine::Transform* t);

    static void LocalIdentity(Engine::Transform* t);

    // The axis-aligned box of the rectangle's four world corners.
    static Engine::Bounds GetWorldBounds(const Engine::UI::RectTransform* rect);
};

// One coordinate of a 2D body's position replaced; the other stays.
class RigidbodyExtension {
public:
    static void SetX(Engine::Rigidbody2D& body, float x) { body.set_position({x, body.position().y}); }
    static void SetY(Engine::Rigidbody2D& body, float y) { body.set_position({body.position().x, y}); }
};

class VectorExtension {
public:
    static constexpr Engine::Vector2 WithX(Engine::Vector2 v, float x) { return {x, v.y}; }
    static constexpr Engine::Vector2 WithY(Engine::Vector2 v, float y) { return {v.x, y}; }
    static constexpr Engine::Vector3 WithX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Engine::Vector3 WithY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Engine::Vector3 WithZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Engine::Vector3 WithXY(Engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
};

}  // namespace Tavo::Core
