#pragma once
// A plain editable mesh record (positions, normals, uv channel 0, one sub-mesh of triangles)
// with whole-mesh edits: move, rotate, scale, mapping to and from a transform's space, and
// appending another record. Reads from and writes to an engine mesh.

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
class Mesh;
class Transform;
}  // namespace Engine

namespace Tavo::Splines::Core {

class TavoMeshBroker {
public:
    void Clear();
    void Move(Engine::Vector3 position);
    void Rotate(Engine::Quaternion quaternion);
    // Vertices only; normals stay.
    void Scale(float scale);
    // Into the local space of `transform`: vertices as points, normals as directions, renormalised.
    void Inverse(const Engine::Transform& transform);
    // Appends the other record, its triangle indices shifted by this record's vertex count.
    void Add(const TavoMeshBroker& mesh);
    // Replaces this record with the mesh taken into world space through `transform`.
    void FromMesh(const Engine::Mesh& mesh, const Engine::Transform& transform);
    void ToMesh(Engine::Mesh& mesh) const;

    const std::vector<Engine::Vector3>& vertices() const { return _vertices; }
    const std::vector<Engine::Vector3>& normals() const { return _normals; }
    const std::vector<Engine::Vector2>& uvs() const { return _uvs; }
    const std::vector<int>& triangles() const { return _triangles; }

private:
    std::vector<Engine::Vector3> _vertices;
    std::vector<Engine::Vector3> _normals;
    std::vector<Engine::Vector2> _uvs;
    std::vector<int> _triangles;
};

}  // namespace Tavo::Splines::Core
