#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/app/Time.h"
#include "engine/render/RenderChanges.h"
#include "engine/scene/GameObject.h"

namespace Engine::UI {

void SkeletonGraphic::Initialize(bool overwrite) {
    if (_instance.valid() && !overwrite) return;
    if (!_instance.Initialize(skeletonDataAsset, gameObject() ? gameObject()->name() : std::string())) return;
    if (!startingAnimation.empty()) _instance.SetAnimationName(startingAnimation, startingLoop);
    _instance.Step(0);
}

void SkeletonGraphic::set_overrideTexture(TexturePtr t) {
    _overrideTexture = std::move(t);
    RenderChanges::Mark();
}

void SkeletonGraphic::Awake() { Initialize(false); }

void SkeletonGraphic::Update() { Update(Time::deltaTime()); }

void SkeletonGraphic::Update(float dt) {
    if (!_instance.valid()) return;
    _instance.Step(dt * timeScale);
}

void SkeletonGraphic::Draw(RenderPass& pass, float alpha, const RectInt* clip) {
    auto* rt = rectTransform();
    if (!rt || !_instance.valid()) return;
    const auto& gen = _instance.Mesh();
    Matrix4x4 scale;
    scale.at(0, 0) = meshScale;
    scale.at(1, 1) = meshScale;
    Matrix4x4 m = rt->localToWorldMatrix() * scale;
    Color tint = DrawColor(alpha);
    MaterialPropertyBlock block;
    DrawState state;
    state.clip = clip;
    for (const auto& sub : gen.subMeshes()) {
        const Material* mat = material() ? material().get() : sub.material.get();
        block.Clear();
        if (_overrideTexture) block.SetTexture(ShaderProperty::MainTex, _overrideTexture);
        else if (!mat->HasProperty(ShaderProperty::MainTex) && sub.material)
            block.SetTexture(ShaderProperty::MainTex, sub.material->mainTexture());
        state.material = mat;
        state.block = block.isEmpty() ? nullptr : &block;
        pass.DrawMesh(gen.mesh(), m, tint, state, sub.firstIndex, sub.indexCount);
    }
}

}  // namespace Engine::UI
