/*
 * Gives each filter its own editable copy of a shared mesh on demand, and draws the filter's
 * current mesh under the object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderChanges.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void MeshFilter::set_sharedMesh(MeshPtr m) {
    _shared = std::move(m);
    // sharedMesh() prefers the own copy, so keeping it would hide the mesh just assigned.
    _instance.reset();
    RenderChanges::Mark();
}

const MeshPtr& MeshFilter::mesh() {
    if (!_instance) _instance = _shared ? std::make_shared<Mesh>(*_shared) : std::make_shared<Mesh>();
    return _instance;
}

void MeshRenderer::set_color(Color c) {
    _color = c;
    RenderChanges::Mark();
}

Bounds MeshRenderer::bounds() const {
    auto* f = GetComponent<MeshFilter>();
    if (!f || !f->sharedMesh()) return {};
    Mesh& mesh = *f->sharedMesh();
    mesh.RecalculateBounds();
    Bounds local = mesh.bounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds b(m.MultiplyPoint3x4(mn), {});
    // All eight corners count, since rotation can make any of them extreme; i = 5 takes max x, min
    // y, max z.
    for (int i = 1; i < 8; ++i)
        b.Encapsulate(m.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return b;
}

void MeshRenderer::Render(RenderPass& pass) {
    auto* f = GetComponent<MeshFilter>();
    if (!f || !f->sharedMesh()) return;
    pass.DrawMesh(*f->sharedMesh(), transform()->localToWorldMatrix(), _color, drawState());
}

}  // namespace Engine
