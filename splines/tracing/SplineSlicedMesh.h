#pragma once
// Draws the traced part of a stroke: every late update the strip from `startAmount` to
// `finishAmount` is rebuilt in the spline's own space into the mesh of this object's mesh filter,
// and the sprite's texture is bound as "_MainTex" through the renderer's property block (the
// material stays untouched). Neighbouring points at the same place narrow the strip to its
// centre there, never to NaN vertices; that is logged once per component.
// DragPoint2SplineSlicedMesh makes the strip grow behind a tracing handle: hidden until the
// handle first reports progress, then reaching from the start to the handle.
// Designer fields: `_spline`, `_sprite`, `_color`, `_spriteScale`, `_width`, `_startAmount`,
// `_finishAmount`.

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/SplineSlicedMeshBuilder.h"
#include "splines/tracing/Subscription.h"

namespace Tavo::Game::LearnWrite {

class SplineSlicedMesh : public Engine::Component {
public:
    Engine::Ref<Splines::TavoSpline> _spline;
    Engine::SpritePtr _sprite;
    Engine::Color _color{0, 0, 0, 0};
    float _spriteScale = 1;
    float _width = 2;
    float _startAmount = 0;
    float _finishAmount = 1;

    Engine::Color Color() const { return _color; }
    void SetColor(Engine::Color c) { _color = c; }
    float startAmount() const { return _startAmount; }
    void set_startAmount(float v);
    float finishAmount() const { return _finishAmount; }
    void set_finishAmount(float v);

    Engine::Renderer* GetRenderer();
    Engine::Mesh* GetMesh();
    const SplineMeshCache& cache() const { return _tavoMesh; }

    // Rebuilds now (the late update does the same).
    void Rebuild();
    void LateUpdate() override { Rebuild(); }

private:
    SplineMeshCache _tavoMesh;
    Splines::Core::TavoSplineGeometry _splineGeometry;
    SplineSlicedMeshBuilder _meshBuilder;
    Engine::MaterialPropertyBlock _block;
    Engine::Ref<Engine::Renderer> _renderer;
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    const Engine::Texture* _boundTexture = nullptr;
    bool _warned = false;
};

class DragPoint2SplineSlicedMesh : public Engine::Component {
public:
    Engine::Ref<DragPoint> _dragPoint;
    Engine::Ref<SplineSlicedMesh> _splineSlicedMesh;
    Engine::Ref<Engine::Renderer> _renderer;

    void UpdateAmount(float amount);
    void Awake() override;

private:
    Subscription<float> _onUpdate;
};

}  // namespace Tavo::Game::LearnWrite
