#pragma once
// Draws a collectible's skeleton normally or with the flat fill (the silhouette of an animal the
// child has not completed). SetSkeletonDataAsset hands the data to `skeletonAnimation`, rebuilds
// it and prepares the fill material: `fillShader` over the atlas page's texture, with
// "_FillPhase" = fillPhase and "_FillColor" = fillColor. Fill draws the page material as the fill
// material; RemoveFill clears every material override of the skeleton.

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Pigmo::Views {

class SkeletonRendererView : public Engine::Component {
public:
    static constexpr const char* kFillPhase = "_FillPhase";
    static constexpr const char* kFillColor = "_FillColor";

    std::string fillShader = "Sprites/Fill";
    float fillPhase = 1;
    Engine::Color fillColor{1, 1, 1, 1};
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimation;

    void Initialize() {}
    // Data that is not skeleton data is logged and the skeleton is left as it was.
    void SetSkeletonDataAsset(std::shared_ptr<Engine::Asset> skeletonDataAsset);
    void Fill();
    void RemoveFill();

    const std::shared_ptr<Engine::SkeletonDataAsset>& skeletonDataAsset() const { return _skeletonDataAsset; }
    const Engine::MaterialPtr& originalMaterial() const { return _originalMaterial; }
    const Engine::MaterialPtr& fillMaterial() const { return _fillMaterial; }
    // Whether the skeleton currently draws its page material as the fill material.
    bool IsFilled() const;

private:
    std::shared_ptr<Engine::SkeletonDataAsset> _skeletonDataAsset;
    Engine::MaterialPtr _originalMaterial;
    Engine::MaterialPtr _fillMaterial;
};

}  // namespace Pigmo::Views
