#pragma once
// A mesh filter holds the mesh of its object (a shared mesh, or an own copy made on the first
// call to mesh()); the mesh renderer draws it with its material, its vertex colors multiplied by
// `color`. Triangles draw from both sides.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

using MeshPtr = std::shared_ptr<Mesh>;

class MeshFilter : public Component {
public:
    const MeshPtr& sharedMesh() const { return _instance ? _instance : _shared; }
    void set_sharedMesh(MeshPtr m);
    // This filter's own copy, made on first request.
    const MeshPtr& mesh();
    void set_mesh(MeshPtr m) { set_sharedMesh(std::move(m)); }

private:
    MeshPtr _shared, _instance;
};

class MeshRenderer : public Renderer {
public:
    Color color() const { return _color; }
    void set_color(Color c);

    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

private:
    Color _color = Color::white();
};

}  // namespace Engine
