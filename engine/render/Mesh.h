#pragma once
// A run-time mesh: vertices, uvs, vertex colors and triangles (no face culling when drawn).
// Renderers read it; builders (spline strokes, skeleton attachments) fill it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace Engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // optional; the raster does not light, authoring tools keep them
    std::vector<Vector2> uv;
    std::vector<Color> colors;  // empty means white
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
        MarkChanged();
    }
    Bounds bounds() const { return _bounds; }
    void RecalculateBounds() {
        if (vertices.empty()) {
            _bounds = {};
            return;
        }
        Vector3 mn = vertices[0], mx = vertices[0];
        for (auto& v : vertices) {
            mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
            mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
        }
        _bounds.SetMinMax(mn, mx);
    }
    // Renderers redraw when the version changes.
    void MarkChanged() { ++_version; }
    uint64_t version() const { return _version; }

private:
    Bounds _bounds;
    uint64_t _version = 1;
};

}  // namespace Engine
