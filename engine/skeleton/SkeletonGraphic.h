#pragma once
// The UI skeleton component: the same skeleton and animation state as SkeletonAnimation, drawn on
// a canvas inside the graphic's rect transform (skeleton origin at the pivot, `meshScale` canvas
// units per skeleton unit). The graphic's material, when set, replaces the page materials, and
// `overrideTexture`, when set, replaces the page texture (a saved coloring drawn on the
// character). Designer fields as for SkeletonAnimation, plus meshScale. Once drawn on the screen,
// a step damages only the screen rectangle the mesh covered and now covers (inside its mask)
// instead of recompositing the whole screen.

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonInstance.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class SkeletonGraphic : public Graphic {
public:
    SkeletonGraphic() { raycastTarget = false; }

    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool loop = true;
    float meshScale = 100;

    void Initialize(bool overwrite);
    bool valid() const { return _instance.valid(); }
    Skeleton* skeleton() { return _instance.skeleton(); }
    AnimationState* state() const { return _instance.state(); }
    std::string AnimationName() const { return _instance.animationName(); }
    void set_AnimationName(const std::string& name) { _instance.SetAnimationName(name, loop); }

    const TexturePtr& overrideTexture() const { return _overrideTexture; }
    void set_overrideTexture(TexturePtr t);
    void RebuildMeshNow() { _instance.RebuildMesh(); }
    const SkeletonMeshGenerator& meshGenerator() { return _instance.Mesh(); }

    using Component::Update;
    void Update(float dt);

    void Awake() override;
    void Update() override;
    void Draw(RenderPass& pass, float alpha, const RectInt* clip) override;
    bool DrawsWithinRect() const override { return false; }  // the mesh is not bound by the rect

private:
    // The screen pixels the current mesh covers under the last screen draw's placement and mask.
    RectInt ScreenRect();

    SkeletonInstance _instance;
    TexturePtr _overrideTexture;
    bool _drawnOnScreen = false;
    Matrix4x4 _drawnToPixel;
    bool _drawnMasked = false;
    RectInt _drawnMask;
    RectInt _drawnRect;
};

}  // namespace Engine::UI
