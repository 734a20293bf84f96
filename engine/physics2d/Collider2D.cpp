/*
 * Tests points against box, circle and polygon colliders and produces their world outlines. Every
 * collider enters the current app's registry when constructed and leaves it when destroyed. Point
 * queries bring the world point into local space and let the subclass decide through
 * ContainsLocal, while outlines go the other way, from local points through ToWorld to
 * worldBounds.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/App.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// The current app's live collider2ds, in creation order.
struct Collider2DRegistry {
    // Non-owning pointers; the constructor and destructor keep them in step with the objects'
    // lifetimes.
    std::vector<Collider2D*> all;
};
std::vector<Collider2D*>& registry() {
    return App::Current()
        .System<Collider2DRegistry>([] { return std::make_shared<Collider2DRegistry>(); })
        ->all;
}
std::vector<Vector2> ToWorld(const Transform* t, const std::vector<Vector2>& local) {
    Matrix4x4 m = t->localToWorldMatrix();
    std::vector<Vector2> out;
    out.reserve(local.size());
    for (auto p : local) {
        // Local points lie at z = 0, and the resulting world z is dropped.
        Vector3 w = m.MultiplyPoint3x4({p.x, p.y, 0});
        out.push_back({w.x, w.y});
    }
    return out;
}
// Even-odd rule over closed paths.
bool InsidePaths(const std::vector<std::vector<Vector2>>& paths, Vector2 p) {
    bool inside = false;
    for (auto& path : paths) {
        size_t n = path.size();
        // Starting j at the last point includes the closing edge. For an empty path n - 1 wraps
        // around, but the loop body never runs.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            // An edge counts only if its ends lie on different sides of p.y, which skips
            // horizontal edges and so avoids dividing by zero. Each crossing to the right of p
            // flips the result, so a path nested in another cuts a hole.
            Vector2 a = path[i], b = path[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}
}  // namespace

Collider2D::Collider2D() {
    registry().push_back(this);
    if (App* app = App::TryCurrent()) Physics2D::Attach(*app);
}
Collider2D::~Collider2D() {
    auto& r = registry();
    // Erasing in place preserves creation order. The lookup uses the current app, which must be
    // the one the collider registered with.
    r.erase(std::find(r.begin(), r.end(), this));
}
// Returns the registry itself, so creating or destroying a collider while looping over it
// invalidates the iterators.
const std::vector<Collider2D*>& Collider2D::All() { return registry(); }

bool Collider2D::live() const { return gameObject() && isActiveAndEnabled() && !IsDestroyRequested(); }

// Checks only that an object is attached; callers that want enabled, active colliders must also
// ask live().
bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    if (!gameObject()) return false;
    // The shape lies in its object's x-y plane: invert the plane's own 2D mapping, so a zero
    // depth scale (a flat pop-in) does not make the point unreachable.
    Matrix4x4 m = transform()->localToWorldMatrix();
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
    float det = a * d - b * c;
    // A zero determinant means the plane is squashed to a line or point and has no inverse.
    if (det == 0 || !std::isfinite(det)) return false;
    float x = worldPoint.x - m.at(0, 3), y = worldPoint.y - m.at(1, 3);
    // Inverts the 2x2 part after removing the translation. With scale 2 and position (10, 0),
    // world (11, 0) becomes (2 * 1) / 4 = 0.5 on local x.
    Vector2 l{(d * x - b * y) / det, (a * y - c * x) / det};
    // The offset is in local units, so it comes off after the inversion.
    return ContainsLocal(l - _offset);
}

Rect Collider2D::worldBounds() const {
    auto paths = WorldPaths();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& path : paths)
        for (auto p : path)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // Without any points the limits stay infinite and reversed, and an empty Rect is returned.
    return x0 <= x1 ? Rect::MinMax(x0, y0, x1, y1) : Rect{};
}

// Edges count as inside, unlike Rect::Contains.
bool BoxCollider2D::ContainsLocal(Vector2 p) const {
    return std::fabs(p.x) <= _size.x * 0.5f && std::fabs(p.y) <= _size.y * 0.5f;
}
std::vector<std::vector<Vector2>> BoxCollider2D::WorldPaths() const {
    Vector2 o = offset(), h = _size * 0.5f;
    return {ToWorld(
        transform(),
        {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}})};
}

bool CircleCollider2D::ContainsLocal(Vector2 p) const { return p.x * p.x + p.y * p.y <= _radius * _radius; }
std::vector<std::vector<Vector2>> CircleCollider2D::WorldPaths() const {
    std::vector<Vector2> pts;
    // The points lie on the circle, so the outline sits slightly inside the exact shape that
    // ContainsLocal tests.
    for (int i = 0; i < 32; ++i) {
        float a = float(i) * 2 * Mathf::PI / 32;
        pts.push_back(offset() + Vector2{std::cos(a), std::sin(a)} * _radius);
    }
    return {ToWorld(transform(), pts)};
}

void PolygonCollider2D::SetPath(int i, std::vector<Vector2> points) {
    if (i < 0) return;
    // Indices skipped over become empty paths, which add nothing to containment or bounds.
    if (size_t(i) >= _paths.size()) _paths.resize(size_t(i) + 1);
    _paths[size_t(i)] = std::move(points);
}
bool PolygonCollider2D::ContainsLocal(Vector2 p) const { return InsidePaths(_paths, p); }
std::vector<std::vector<Vector2>> PolygonCollider2D::WorldPaths() const {
    std::vector<std::vector<Vector2>> out;
    for (auto& path : _paths) {
        std::vector<Vector2> shifted;
        // Adds the offset before the transform, mirroring its removal in OverlapPoint.
        for (auto q : path) shifted.push_back(q + offset());
        out.push_back(ToWorld(transform(), shifted));
    }
    return out;
}

}  // namespace Engine
