/*
 * Rebuilds a textured strip for part of a spline. Rebuild copies the spline's current points, lets
 * the builder fill the cached lists, uploads them to the mesh and binds the sprite's texture if it
 * changed. The second component feeds a handle's progress into the strip's finish amount, which
 * takes effect at the next rebuild.
 */
#include "splines/tracing/SplineSlicedMesh.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Game::LearnWrite {

namespace {
int MainTex() {
    // Looked up on the first call and kept for all components.
    static const int id = Engine::PropertyId("_MainTex");
    return id;
}
}  // namespace

// Only the setters clamp; the fields are public, and Rebuild passes on whatever they hold.
void SplineSlicedMesh::set_startAmount(float v) { _startAmount = std::clamp(v, 0.0f, 1.0f); }
void SplineSlicedMesh::set_finishAmount(float v) { _finishAmount = std::clamp(v, 0.0f, 1.0f); }

Engine::Renderer* SplineSlicedMesh::GetRenderer() {
    if (!_renderer) _renderer = GetComponent<Engine::Renderer>();
    return _renderer.get();
}

Engine::Mesh* SplineSlicedMesh::GetMesh() {
    if (!_meshFilter) {
        _meshFilter = GetComponent<Engine::MeshFilter>();
        if (!_meshFilter) return nullptr;
        // The filter gets a new mesh in place of the one it held, so rebuilding does not overwrite
        // a mesh that other objects may share.
        _meshFilter->set_sharedMesh(std::make_shared<Engine::Mesh>());
    }
    return _meshFilter->sharedMesh().get();
}

void SplineSlicedMesh::Rebuild() {
    if (!_spline) return;
    Engine::Mesh* mesh = GetMesh();
    if (!_sprite || !mesh) {
        if (!_warned)
            Engine::Log::Error(
                "[SplineSlicedMesh] " + gameObject()->name() + ": needs a sprite and a mesh filter", this);
        // One flag serves both messages: whichever is logged first silences the other for this
        // component.
        _warned = true;
        return;
    }
    // Copied anew on each rebuild, so changes to the spline's points, loop or detail show up in
    // the strip.
    _spline->CopyTo(_splineGeometry);
    bool sound = _meshBuilder.Build(_splineGeometry, _tavoMesh, *_sprite, {_startAmount, _finishAmount},
                                    _color, _width, _spriteScale);
    // An unsound build is only reported; its mesh is still applied below.
    if (!sound && !_warned) {
        _warned = true;
        Engine::Log::Warning("[SplineSlicedMesh] " + _spline->gameObject()->name() +
                                 ": neighbouring points at the same place; the strip narrows there",
                             this);
    }
    _tavoMesh.Apply(*mesh);
    // The block is written again only when the texture changes: writing it copies the block.
    Engine::Renderer* renderer = GetRenderer();
    if (renderer && _boundTexture != _sprite->texture().get()) {
        // Read first, so values already in the renderer's block are written back along with the
        // texture.
        renderer->GetPropertyBlock(_block);
        _block.SetTexture(MainTex(), _sprite->texture());
        renderer->SetPropertyBlock(_block);
        _boundTexture = _sprite->texture().get();
    }
}

void DragPoint2SplineSlicedMesh::Awake() {
    if (_dragPoint)
        _onUpdate.Set(_dragPoint.get(), _dragPoint->OnUpdateAmount, [this](float a) { UpdateAmount(a); });
    // An empty range until the first event, so no full strip appears when the renderer is switched
    // on.
    if (_splineSlicedMesh) _splineSlicedMesh->set_finishAmount(0);
    if (_renderer) _renderer->set_enabled(false);
}

void DragPoint2SplineSlicedMesh::UpdateAmount(float amount) {
    if (_renderer) _renderer->set_enabled(true);
    if (_splineSlicedMesh) _splineSlicedMesh->set_finishAmount(amount);
}

}  // namespace Tavo::Game::LearnWrite
