/*
 * Float shapes for overlap, containment and ray queries. Rect stores a corner and a size, while
 * Bounds stores a centre and half-sizes and rebuilds its corners whenever a test or a growth step
 * needs them. Ray and Plane normalise their direction and normal on construction, which lets
 * Raycast return a true distance that GetPoint turns back into a position.
 */
#pragma once
// Rect (2D, x/y of the lower-left corner), Bounds (3D axis-aligned box), Ray and Plane.

#include <algorithm>
#include <cmath>

#include "engine/math/Vector.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    // Half-open like the engine's: the max edges are outside.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The comparisons are strict, so rects that merely share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    static constexpr Rect MinMax(float x0, float y0, float x1, float y1) {
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Bounds {
    Vector3 center, extents;
    constexpr Bounds() = default;
    // Takes the full size but stores half of it: size 4 on an axis gives extents 2.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Extents must be set first because the centre is derived from them.
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Grows from the current box, so a default Bounds, a point at the origin, keeps the origin
    // inside after growing.
    void Encapsulate(Vector3 p) {
        Vector3 mn = min(), mx = max();
        SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                  {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // Faces count as inside, unlike the half-open Rect; Intersects likewise accepts boxes that
    // only touch.
    constexpr bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

struct Ray {
    Vector3 origin, direction;
    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    constexpr Vector3 GetPoint(float d) const { return origin + direction * d; }
};

struct Plane {
    Vector3 normal{0, 0, 1};
    float distance = 0;
    constexpr Plane() = default;
    // The normal member is declared before distance, so it is already normalised when the dot
    // product reads it. Normal (0, 2, 0) through (0, 3, 0) stores (0, 1, 0) and distance -3.
    Plane(Vector3 n, Vector3 point) : normal(n.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        // Solves dot(origin + direction * t, normal) + distance = 0 for t. From (0, 5, 0) looking
        // down at the plane y = 3, ndot is -2 and vdot is -1, so enter is 2.
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(vdot) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = ndot / vdot;
        // When the plane lies behind the origin, enter still receives the negative distance.
        return enter > 0;
    }
};

}  // namespace Engine
