/*
 * Holds vertex, normal, uv and index lists that are filled from an engine mesh in world space,
 * edited as a whole and written back as they stand. Rotation and scaling act about the origin, so
 * the order of edits matters: rotating after a move also swings the offset round. ToMesh does no
 * mapping, so a world-space record needs Inverse first if the mesh is to be local.
 */
#include "splines/mesh/TavoMeshBroker.h"

#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace Tavo::Splines::Core {

using Engine::Vector3;

void TavoMeshBroker::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _triangles.clear();
}

void TavoMeshBroker::Move(Vector3 position) {
    for (Vector3& v : _vertices) v += position;
}

void TavoMeshBroker::Rotate(Engine::Quaternion quaternion) {
    for (Vector3& v : _vertices) v = quaternion * v;
    for (Vector3& n : _normals) n = quaternion * n;
}

void TavoMeshBroker::Scale(float scale) {
    for (Vector3& v : _vertices) v *= scale;
}

void TavoMeshBroker::Inverse(const Engine::Transform& transform) {
    Engine::Matrix4x4 toLocal = transform.worldToLocalMatrix();
    // Normals are turned back by rotation alone, so the position and scale in the matrix do not
    // reach them.
    Engine::Quaternion back = transform.rotation().Inverse();
    for (Vector3& v : _vertices) v = toLocal.MultiplyPoint3x4(v);
    for (Vector3& n : _normals) n = (back * n).Normalized();
}

void TavoMeshBroker::Add(const TavoMeshBroker& mesh) {
    // Inserting a vector's own range into itself is undefined, and the index loop would grow the
    // list it walks, so a self-append goes through a copy.
    if (&mesh == this) {
        TavoMeshBroker copy = mesh;
        Add(copy);
        return;
    }
    // Must be read before the insert: with 4 vertices present, an incoming index 2 becomes 6.
    int base = int(_vertices.size());
    _vertices.insert(_vertices.end(), mesh._vertices.begin(), mesh._vertices.end());
    _normals.insert(_normals.end(), mesh._normals.begin(), mesh._normals.end());
    _uvs.insert(_uvs.end(), mesh._uvs.begin(), mesh._uvs.end());
    for (int i : mesh._triangles) _triangles.push_back(i + base);
}

void TavoMeshBroker::FromMesh(const Engine::Mesh& mesh, const Engine::Transform& transform) {
    Clear();
    Engine::Matrix4x4 toWorld = transform.localToWorldMatrix();
    for (const Vector3& v : mesh.vertices) _vertices.push_back(toWorld.MultiplyPoint3x4(v));
    for (const Vector3& n : mesh.normals) _normals.push_back(transform.TransformDirection(n).Normalized());
    _uvs = mesh.uv;
    _triangles = mesh.triangles;
}

void TavoMeshBroker::ToMesh(Engine::Mesh& mesh) const {
    mesh.vertices = _vertices;
    mesh.normals = _normals;
    mesh.uv = _uvs;
    mesh.triangles = _triangles;
    mesh.MarkChanged();
}

}  // namespace Tavo::Splines::Core
