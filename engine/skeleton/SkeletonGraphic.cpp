/*
 * Steps a skeleton each frame and draws its mesh on a canvas, reporting which screen pixels a pose
 * change touched. Draw stores the placement, the mask and the covered rectangle; the next Update
 * reuses them to damage the old and the new rectangle. If the last draw went to a camera's target
 * texture, or none has happened yet, the step marks the whole screen changed instead. Stepping and
 * drawing do nothing until Initialize has built a skeleton.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Rendering.h"
#include "engine/scene/GameObject.h"

namespace Engine::UI {

void SkeletonGraphic::Initialize(bool overwrite) {
    if (_instance.valid() && !overwrite) return;
    if (!_instance.Initialize(skeletonDataAsset, gameObject() ? gameObject()->name() : std::string())) return;
    if (!startingAnimation.empty()) _instance.SetAnimationName(startingAnimation, startingLoop);
    // A zero step applies the starting animation and computes world transforms, so a draw before
    // the first Update already has a pose.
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
    Rendering* rendering = _drawnOnScreen ? Rendering::Current() : nullptr;
    // The instance marks the whole screen only when no rectangle can be reported here.
    _instance.Step(dt * timeScale, rendering == nullptr);
    if (!rendering) return;
    // A move, a new mask or anything else about its placement recomposites the screen anyway;
    // here only the pose changed.
    rendering->AddDamage(_drawnRect);
    // ScreenRect must follow Step, as it regenerates the mesh for the new pose, and the old
    // rectangle must be damaged before it is overwritten.
    _drawnRect = ScreenRect();
    rendering->AddDamage(_drawnRect);
}

RectInt SkeletonGraphic::ScreenRect() {
    if (_drawnMasked && _drawnMask.empty()) return {};  // hidden by its mask: no mesh work
    const Mesh& mesh = _instance.Mesh().mesh();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& v : mesh.vertices) {
        Vector3 p = _drawnToPixel.MultiplyPoint3x4(v);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // An empty mesh leaves the bounds infinite and so covers nothing.
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return {};
    auto toInt = [](float v) { return int(std::clamp(v, -1.0e8f, 1.0e8f)); };
    // One spare pixel per side takes in partly covered edges: x from 10.2 to 20.5 becomes 9 to 22.
    int ix0 = toInt(std::floor(x0)) - 1, iy0 = toInt(std::floor(y0)) - 1;
    int ix1 = toInt(std::ceil(x1)) + 1, iy1 = toInt(std::ceil(y1)) + 1;
    if (_drawnMasked) {
        ix0 = std::max(ix0, _drawnMask.x), iy0 = std::max(iy0, _drawnMask.y);
        ix1 = std::min(ix1, _drawnMask.xMax()), iy1 = std::min(iy1, _drawnMask.yMax());
    }
    if (ix1 <= ix0 || iy1 <= iy0) return {};
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

void SkeletonGraphic::Draw(RenderPass& pass, float alpha, const RectInt* clip) {
    auto* rt = rectTransform();
    if (!rt || !_instance.valid()) return;
    Matrix4x4 scale;
    scale.at(0, 0) = meshScale;
    scale.at(1, 1) = meshScale;
    Matrix4x4 m = rt->localToWorldMatrix() * scale;
    // Remembered for the next step's damage: only a draw into the screen itself counts.
    _drawnOnScreen = !pass.camera() || !pass.camera()->targetTexture();
    _drawnToPixel = pass.worldToPixel() * m;
    _drawnMasked = clip != nullptr;
    _drawnMask = clip ? *clip : RectInt{};
    _drawnRect = _drawnOnScreen ? ScreenRect() : RectInt{};
    // The empty mask returns only after the placement is stored, so the next step knows that
    // nothing is covered.
    if (clip && clip->empty()) return;
    const auto& gen = _instance.Mesh();
    Color tint = DrawColor(alpha);
    MaterialPropertyBlock block;
    DrawState state;
    state.clip = clip;
    for (const auto& sub : gen.subMeshes()) {
        const Material* mat = material() ? material().get() : sub.material.get();
        block.Clear();
        // The override texture wins; otherwise a material without a main texture of its own
        // borrows the page's.
        if (_overrideTexture)
            block.SetTexture(ShaderProperty::MainTex, _overrideTexture);
        else if (!mat->HasProperty(ShaderProperty::MainTex) && sub.material)
            block.SetTexture(ShaderProperty::MainTex, sub.material->mainTexture());
        state.material = mat;
        state.block = block.isEmpty() ? nullptr : &block;
        pass.DrawMesh(gen.mesh(), m, tint, state, sub.firstIndex, sub.indexCount);
    }
}

}  // namespace Engine::UI
