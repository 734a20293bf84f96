/*
 * Samples splines into point lists and turns those into vertex and index lists for a mesh, or into
 * the positions of a line. The ribbon pairs points at equal fractions of two splines' lengths,
 * while the fan and the ring share one outline helper that brings world curves into the mesh
 * object's space. The mesh builders assemble everything in local vectors and touch the mesh only
 * at the end, so an early return leaves its old content in place.
 */
#include "splines/mesh/SplineMeshBuilders.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Transform.h"
#include "splines/core/PolyLength.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/projection/BezierCurvesFilter.h"
#include "splines/spline/TavoSpline.h"

namespace Tavo::Splines {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Supplies straight-line distance and linear interpolation, so lengths are measured along the
// sampled points and not along the true curve.
Core::PolyLength<Vector3> ArcLength(const std::vector<Vector3>& vertices) {
    return Core::PolyLength<Vector3>(
        vertices, [](const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); },
        [](const Vector3& a, const Vector3& b, float t) { return Vector3::Lerp(a, b, t); });
}

// The outline of one spline's world curves in `space`'s local space, each joint taken once.
std::vector<Vector3> Outline(TavoSpline* spline, const Engine::Transform& space) {
    BezierCurvesFilter filter(std::vector<TavoSpline*>{spline});
    Engine::Matrix4x4 toLocal = space.worldToLocalMatrix();
    std::vector<Vector3> samples, outline;
    for (const Core::BezierCurve& c : filter.curves) {
        samples.clear();
        c.GetPoints(samples, spline->detail);
        // Each curve's last sample is left out, so five samples add four points. Comparing i + 1
        // instead of size() - 1 matters because the size is unsigned and would wrap around on an
        // empty list.
        for (size_t i = 0; i + 1 < samples.size(); ++i)
            outline.push_back(toLocal.MultiplyPoint3x4(samples[i]));
    }
    return outline;
}

}  // namespace

void Tavo2SplineMesh::BuildMesh(Engine::Mesh* mesh) const {
    TavoSpline* left = leftSpline.get();
    TavoSpline* right = rightSpline.get();
    if (!left || !right || !mesh) return;
    Core::TavoSplineGeometry gl, gr;
    // World space gives both splines a common frame even when their objects have different
    // transforms; the points move into this object's space only when a vertex is stored.
    left->CopyToWorld(gl);
    right->CopyToWorld(gr);
    std::vector<Vector3> lv, rv;
    gl.GetDrawVertices(lv, gl.detail);
    gr.GetDrawVertices(rv, gr.detail);
    Core::PolyLength<Vector3> ll = ArcLength(lv), rl = ArcLength(rv);

    Engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    const int w = widthSegments;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (int i = 0; i <= lengthSegments; ++i) {
        // Each edge is measured by its own length, so row 5 of 10 joins the two midpoints even
        // when one edge is longer. Both segment counts serve as divisors and must not be zero.
        float s = float(i) / float(lengthSegments);
        Vector3 l = ll.GetPoint(s * ll.length());
        Vector3 r = rl.GetPoint(s * rl.length());
        for (int j = 0; j <= w + 1; ++j) {
            // With w = 2, t runs 0, 0.5, 1, 1.5 from right to left. The position stops at t = 1,
            // so the last two vertices coincide, while the uv goes on to 1.5.
            float t = float(j) / float(w);
            uvs.emplace_back(s, t);
            vertices.push_back(toLocal.MultiplyPoint3x4(r + (l - r) * std::min(t, 1.0f)));
        }
    }
    for (int i = 0; i < lengthSegments; ++i)
        for (int j = 0; j <= w; ++j) {
            // A row holds w + 2 vertices, so a + w + 2 is the same column in the next row. With w
            // = 2, the first quad is (0, 1, 5) and (0, 5, 4). The quad at j = w joins the
            // coinciding columns and has no area.
            int a = i * (w + 2) + j;
            triangles.insert(triangles.end(), {a, a + 1, a + w + 3, a, a + w + 3, a + w + 2});
        }
    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uvs);
    mesh->triangles = std::move(triangles);
    mesh->MarkChanged();
}

void TavoConvexSpline2Mesh::BuildMesh(Engine::Mesh* mesh) const {
    TavoSpline* s = spline.get();
    Engine::MeshFilter* filter = meshFilter.get();
    if (!s || !filter || !mesh) return;
    std::vector<Vector3> vertices;
    // The centre is the local origin of the mesh object, not the average of the outline, and it
    // has to go in first because the fan uses index 0 as its hub.
    if (addCenter) vertices.push_back({0, 0, 0});
    std::vector<Vector3> outline = Outline(s, *filter->transform());
    vertices.insert(vertices.end(), outline.begin(), outline.end());
    if (vertices.empty()) return;
    int n = int(vertices.size());
    std::vector<int> triangles;
    // With a centre and four outline points n is 5: the loop gives (0, 1, 2), (0, 2, 3) and (0, 3,
    // 4), and the closing triangle is (0, 4, 1).
    for (int i = 2; i < n; ++i) triangles.insert(triangles.end(), {0, i - 1, i});
    // The closing triangle needs a vertex 1; a lone centre has none.
    if (n >= 2) triangles.insert(triangles.end(), {0, n - 1, 1});
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

void TavoConvexSpline2RingMesh::BuildMesh(Engine::Mesh* mesh) const {
    TavoSpline* s = spline.get();
    Engine::MeshFilter* filter = meshFilter.get();
    if (!s || !filter || !mesh) return;
    std::vector<Vector3> outline = Outline(s, *filter->transform());
    if (outline.empty()) return;  // nothing to close
    // Repeating the first point gives the seam a vertex pair of its own, so u can end at uScale
    // there instead of running back to 0 across the last quad.
    outline.push_back(outline.front());
    int m = int(outline.size());
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (int k = 0; k < m; ++k) {
        Vector3 p = outline[size_t(k)];
        // The repeated point makes m at least 2, so the divisor is never zero. Four outline points
        // give m = 5 and u steps of a quarter of uScale, spaced by index and not by length.
        float u = uScale * float(k) / float(m - 1);
        // The inner vertex lies on the ray from the local origin through p, at distance innerR.
        vertices.push_back(p.Normalized() * innerR);  // the origin stays the origin
        vertices.push_back(p);
        uvs.emplace_back(u, 0);
        uvs.emplace_back(u, 1);
    }
    for (int k = 0; k + 1 < m; ++k) {
        // Inner vertices have even indices and outer ones odd. For k = 1, a is 2 and the quad
        // becomes (2, 3, 5) and (2, 5, 4).
        int a = 2 * k;
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    mesh->vertices = std::move(vertices);
    mesh->uv = std::move(uvs);
    mesh->triangles = std::move(triangles);
    mesh->RecalculateBounds();
    mesh->MarkChanged();
}

void TavoSpline2Line::BuildLine() const {
    TavoSpline* s = _sourceSpline.get();
    Engine::LineRenderer* line = _targetLine.get();
    if (!s || !line) return;
    Core::TavoSplineGeometry g;
    s->CopyTo(g);
    std::vector<Vector3> vertices;
    g.GetDrawVertices(vertices, g.detail);
    line->set_positionCount(int(vertices.size()));
    line->SetPositions(vertices);
    line->useWorldSpace = false;
    line->loop = s->loop;
}

}  // namespace Tavo::Splines
