#pragma once
// The picture the rewards puzzle is cut from: the collectible's background template placed under
// _spriteRoot and its animal on the skeleton component under _skeletonRoot, switched between four
// set-ups: the silhouette capture (the animal drawn flat in fillColor by the fill shader), the
// colour capture, the puzzle (background only) and the living animal of the final reveal.
// Particle systems and sprite renderers are those active in the placed background when it is
// built; a background with an inactive particle system leaves it out of every set-up.
// A missing template, skeleton data or skeleton component is logged once at Initialize; the
// set-ups then act on what there is. Designer fields: _spriteRoot, _skeletonRoot, fillShader,
// fillPhase, fillColor.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BuiltinAssets.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Pigmo::Minigames::Rewards {

class VisualController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _spriteRoot;
    Engine::Ref<Engine::Transform> _skeletonRoot;
    std::string fillShader = "Sprites/Fill";
    float fillPhase = 1;
    Engine::Color fillColor = Engine::Color::white();

    void Initialize(std::shared_ptr<Engine::SkeletonDataAsset> skeletonData,
                    std::shared_ptr<Engine::TemplateAsset> backgroundTemplate);
    void SetupForCapture1();
    void SetupForCapture2();
    void SetupForGame();
    void SetupForAnimation();

    const std::vector<Engine::ParticleSystem*>& particleSystems() const { return _particleSystems; }
    const std::vector<Engine::SpriteRenderer*>& spriteRenderers() const { return _spriteRenderers; }
    Engine::SkeletonAnimation* skeleton() const { return _skeleton.get(); }
    Engine::GameObject* background() const { return _background.get(); }
    const Engine::MaterialPtr& fillMaterial() const { return _fillMaterial; }

private:
    void SetParticles(bool on);
    void SetSprites(bool on);
    void SetSkeleton(bool on);
    void PlayLooping(const char* animation);
    void Refresh();

    std::vector<Engine::ParticleSystem*> _particleSystems;
    std::vector<Engine::SpriteRenderer*> _spriteRenderers;
    Engine::Ref<Engine::SkeletonAnimation> _skeleton;
    Engine::Ref<Engine::GameObject> _background;
    std::shared_ptr<Engine::SkeletonDataAsset> _skeletonData;
    Engine::MaterialPtr _fillMaterial;
};

}  // namespace Pigmo::Minigames::Rewards
