#include "splines/tracing/SplineMeshCache.h"

namespace Tavo::Game::LearnWrite {

SplineMeshCache::SplineMeshCache() {
    _vertices.reserve(100);
    _uvs.reserve(100);
    _colors.reserve(100);
    _triangles.reserve(200);
}

void SplineMeshCache::AddVertex(const SpriteMeshVertex& v) {
    _vertices.push_back(v.position);
    _colors.push_back(v.color);
    _uvs.push_back(v.uv);
}

void SplineMeshCache::BuildGridIndices(int columnsCount, int rowsCount) {
    for (int a = 0; a + 1 < rowsCount; ++a)
        for (int j = 0; j + 1 < columnsCount; ++j) {
            int c = a * columnsCount + j;
            _triangles.insert(_triangles.end(), {c, c + columnsCount + 1, c + 1, c, c + columnsCount, c + columnsCount + 1});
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
