#pragma once
// The scene skeleton component: a renderer that plays a skeleton's animations and draws its mesh
// in world space through the object's transform. Designer fields (public, set before Awake):
// skeletonDataAsset, startingAnimation, startingLoop, timeScale. It steps in its own Update by
// the frame's scaled delta while enabled; Update(dt) steps by hand (Update(0) applies the current
// pose). The mesh follows the pose when drawn or when RebuildMeshNow is called.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonInstance.h"

namespace Engine {

class SkeletonAnimation : public Renderer {
public:
    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    bool loop = true;  // used by set_AnimationName

    // Builds the skeleton and state from skeletonDataAsset; with overwrite false an already built
    // skeleton is kept. Plays the starting animation and poses it.
    void Initialize(bool overwrite);
    bool valid() const { return _instance.valid(); }

    Skeleton* skeleton() { return _instance.skeleton(); }
    AnimationState* state() const { return _instance.state(); }
    std::string AnimationName() const { return _instance.animationName(); }
    void set_AnimationName(const std::string& name) { _instance.SetAnimationName(name, loop); }
    // Materials drawn as others (original page material -> replacement).
    MaterialOverrides& CustomMaterialOverride() { return _instance.overrides(); }
    void RebuildMeshNow() { _instance.RebuildMesh(); }
    const SkeletonMeshGenerator& meshGenerator() { return _instance.Mesh(); }

    using Component::Update;
    void Update(float dt);

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

private:
    mutable SkeletonInstance _instance;
};

}  // namespace Engine
