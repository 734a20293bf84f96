#pragma once
// The reusable lists of a strip mesh (positions, uvs, colors, triangle indices) and their upload
// to an engine mesh. Cleared and refilled every frame; their storage is kept, so a steady rebuild
// allocates nothing.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace Tavo::Game::LearnWrite {

struct SpriteMeshVertex {
    Engine::Vector3 position;
    Engine::Vector2 uv;
    Engine::Color color;

    SpriteMeshVertex() = default;
    SpriteMeshVertex(Engine::Vector3 p, Engine::Vector2 u, Engine::Color c) : position(p), uv(u), color(c) {}
};

class SplineMeshCache {
public:
    SplineMeshCache();
    // Inline: the strip builder adds hundreds a frame.
    void AddVertex(const SpriteMeshVertex& v) {
        _vertices.push_back(v.position);
        _colors.push_back(v.color);
        _uvs.push_back(v.uv);
    }
    // The three vertex lists sized to `count`, to be written in place.
    struct VertexLists {
        Engine::Vector3* positions;
        Engine::Vector2* uvs;
        Engine::Color* colors;
    };
    VertexLists ResizeVertices(size_t count) {
        if (_vertices.capacity() < count) {
            _vertices.reserve(count * 2);
            _uvs.reserve(count * 2);
            _colors.reserve(count * 2);
        }
        _vertices.resize(count);
        _uvs.resize(count);
        _colors.resize(count);
        return {_vertices.data(), _uvs.data(), _colors.data()};
    }
    // rowsCount rows of columnsCount vertices; two triangles per quad.
    void BuildGridIndices(int columnsCount, int rowsCount);
    void Clear();
    void Apply(Engine::Mesh& mesh) const;

    const std::vector<Engine::Vector3>& vertices() const { return _vertices; }
    const std::vector<Engine::Vector2>& uvs() const { return _uvs; }
    const std::vector<Engine::Color>& colors() const { return _colors; }
    const std::vector<int>& triangles() const { return _triangles; }

private:
    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector2> _uvs;
    std::vector<Engine::Color> _colors;
    std::vector<int> _triangles;
};

}  // namespace Tavo::Game::LearnWrite
