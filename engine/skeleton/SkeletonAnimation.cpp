/*
 * Drives a skeleton instance from the scene: Initialize builds it, Update steps it and Render
 * draws its mesh one submesh at a time. Until Initialize has succeeded, stepping and drawing do
 * nothing and the bounds are empty.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/app/Time.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void SkeletonAnimation::Initialize(bool overwrite) {
    if (_instance.valid() && !overwrite) return;
    if (!_instance.Initialize(skeletonDataAsset, gameObject() ? gameObject()->name() : std::string())) return;
    if (!startingAnimation.empty()) _instance.SetAnimationName(startingAnimation, startingLoop);
    // A zero step poses the skeleton now, without waiting for the first Update.
    _instance.Step(0);
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() { Update(Time::deltaTime()); }

void SkeletonAnimation::Update(float dt) {
    if (!_instance.valid()) return;
    _instance.Step(dt * timeScale);
}

Bounds SkeletonAnimation::bounds() const {
    if (!_instance.valid()) return {};
    const Mesh& mesh = _instance.Mesh().mesh();
    if (mesh.vertices.empty()) return {};
    Bounds local = mesh.bounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds b(m.MultiplyPoint3x4(mn), {});
    // The bits of i pick a corner: 5 is max x, min y, max z. All eight are needed, since rotation
    // can make any of them outermost.
    for (int i = 1; i < 8; ++i)
        b.Encapsulate(m.MultiplyPoint3x4({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return b;
}

void SkeletonAnimation::Render(RenderPass& pass) {
    if (!_instance.valid()) return;
    const auto& gen = _instance.Mesh();
    Matrix4x4 m = transform()->localToWorldMatrix();
    DrawState state = drawState();
    for (const auto& sub : gen.subMeshes()) {
        state.material = sub.material.get();
        pass.DrawMesh(gen.mesh(), m, Color::white(), state, sub.firstIndex, sub.indexCount);
    }
}

}  // namespace Engine
