#pragma once
// 2D colliders for point queries and triggers: box (size, offset), circle (radius, offset) and
// polygon (one or more closed paths; a point is inside by the even-odd rule). Each is tested in
// its object's world transform (rotation and negative scale included), only while it is enabled
// on an active object. Components that implement TriggerHandler2D on either object of a trigger
// pair hear when the pair starts and stops overlapping.

#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

class Collider2D;

class TriggerHandler2D {
public:
    virtual ~TriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) = 0;
    virtual void OnTriggerExit2D(Collider2D* other) = 0;
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return _isTrigger; }
    void set_isTrigger(bool t) { _isTrigger = t; }
    Vector2 offset() const { return _offset; }
    void set_offset(Vector2 o) { _offset = o; }

    // The collider is live for queries: enabled, on an active object, not being destroyed.
    bool live() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // The world outline (each path closed); circles as a 32-gon.
    virtual std::vector<std::vector<Vector2>> WorldPaths() const = 0;
    Rect worldBounds() const;

    static const std::vector<Collider2D*>& All();

protected:
    virtual bool ContainsLocal(Vector2 local) const = 0;

private:
    bool _isTrigger = false;
    Vector2 _offset;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void set_size(Vector2 s) { _size = s; }
    std::vector<std::vector<Vector2>> WorldPaths() const override;

protected:
    bool ContainsLocal(Vector2 p) const override;

private:
    Vector2 _size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return _radius; }
    void set_radius(float r) { _radius = r; }
    std::vector<std::vector<Vector2>> WorldPaths() const override;

protected:
    bool ContainsLocal(Vector2 p) const override;

private:
    float _radius = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return int(_paths.size()); }
    const std::vector<Vector2>& GetPath(int i) const { return _paths.at(size_t(i)); }
    void SetPath(int i, std::vector<Vector2> points);
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void set_points(std::vector<Vector2> p) { SetPath(0, std::move(p)); }
    std::vector<std::vector<Vector2>> WorldPaths() const override;

protected:
    bool ContainsLocal(Vector2 p) const override;

private:
    std::vector<std::vector<Vector2>> _paths{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace Engine
