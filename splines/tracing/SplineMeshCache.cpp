/*
 * Collects strip vertices and grid indices in reusable lists, then copies them into a mesh. A
 * rebuild clears the lists, fills vertices and indices in either order, and applies them.
 */
#include "splines/tracing/SplineMeshCache.h"

namespace Tavo::Game::LearnWrite {

SplineMeshCache::SplineMeshCache() {
    _vertices.reserve(100);
    _uvs.reserve(100);
    _colors.reserve(100);
    _triangles.reserve(200);
}

void SplineMeshCache::BuildGridIndices(int columnsCount, int rowsCount) {
    // Fewer than two rows or columns form no quad; a count of 0 would also turn into a huge size
    // in the resize below.
    if (columnsCount < 2 || rowsCount < 2) return;
    // Grown once, then written in place: no capacity check per index.
    const size_t start = _triangles.size();
    _triangles.resize(start + size_t(rowsCount - 1) * size_t(columnsCount - 1) * 6);
    int* t = _triangles.data() + start;
    for (int a = 0; a + 1 < rowsCount; ++a)
        for (int j = 0; j + 1 < columnsCount; ++j) {
            // Indices count from vertex 0 even when the list already holds triangles. With 3
            // columns, row 1, column 0 gives c = 3 and the triangles 3, 7, 4 and 3, 6, 7.
            const int c = a * columnsCount + j;
            t[0] = c, t[1] = c + columnsCount + 1, t[2] = c + 1;
            t[3] = c, t[4] = c + columnsCount, t[5] = c + columnsCount + 1;
            t += 6;
        }
}

void SplineMeshCache::Clear() {
    _vertices.clear();
    _uvs.clear();
    _colors.clear();
    _triangles.clear();
}

void SplineMeshCache::Apply(Engine::Mesh& mesh) const {
    // Triangles first, so a mesh that shrinks never indexes past its vertices.
    mesh.triangles.clear();
    mesh.vertices.assign(_vertices.begin(), _vertices.end());
    mesh.uv.assign(_uvs.begin(), _uvs.end());
    mesh.colors.assign(_colors.begin(), _colors.end());
    mesh.triangles.assign(_triangles.begin(), _triangles.end());
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace Tavo::Game::LearnWrite
