/*
 * Swaps a skeleton's page material for a flat one through the skeleton's override table. Data has
 * to be set first, since that step finds the page material used as the table's key and builds its
 * replacement. Fill, RemoveFill and IsFilled then work on the table alone, with no separate flag
 * to keep in step.
 */
#include "shell/collections/scene/SkeletonRendererView.h"

#include "engine/core/Log.h"

namespace Pigmo::Views {

void SkeletonRendererView::SetSkeletonDataAsset(std::shared_ptr<Engine::Asset> skeletonDataAsset) {
    auto data = std::dynamic_pointer_cast<Engine::SkeletonDataAsset>(skeletonDataAsset);
    // Only a non-null asset of the wrong type is refused; null passes on and clears the data and
    // the page material.
    if (skeletonDataAsset && !data) {
        Engine::Log::Error(
            "[SkeletonRendererView] " + name() + ": " + skeletonDataAsset->name() + " is not skeleton data",
            this);
        return;
    }
    _skeletonDataAsset = data;
    if (auto* animation = skeletonAnimation.get()) {
        animation->skeletonDataAsset = data;
        animation->Initialize(true);
    }
    _originalMaterial = data ? data->PrimaryMaterial() : nullptr;
    _fillMaterial = Engine::Material::Create(fillShader);
    _fillMaterial->set_name("Fill");
    if (_originalMaterial) _fillMaterial->set_mainTexture(_originalMaterial->mainTexture());
    // Phase and colour are copied into the material here, so later changes to the fields show only
    // after data is set again.
    _fillMaterial->SetFloat(kFillPhase, fillPhase);
    _fillMaterial->SetColor(kFillColor, fillColor);
}

void SkeletonRendererView::Fill() {
    auto* animation = skeletonAnimation.get();
    if (!animation || !_originalMaterial) return;
    animation->CustomMaterialOverride().Add(_originalMaterial, _fillMaterial);
}

void SkeletonRendererView::RemoveFill() {
    if (auto* animation = skeletonAnimation.get()) animation->CustomMaterialOverride().Clear();
}

bool SkeletonRendererView::IsFilled() const {
    auto* animation = skeletonAnimation.get();
    return animation && _originalMaterial && _fillMaterial &&
           animation->CustomMaterialOverride().Resolve(_originalMaterial) == _fillMaterial;
}

}  // namespace Pigmo::Views
