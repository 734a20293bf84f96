#pragma once
// Draws a collectible's skeleton, normally or with the flat fill (the silhouette of an animal the
// child has not completed). Holds the skeleton data it was given and whether the fill is on;
// fillPhase and fillColor are the fill's look (defaults: full phase, white): the drawn colour is
// the original one moved towards fillColor by fillPhase. `graphic` is what it tints.

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Pigmo::Views {

class SkeletonRendererView : public Engine::Component {
public:
    float fillPhase = 1;
    Engine::Color fillColor{1, 1, 1, 1};
    Engine::Ref<Engine::UI::Graphic> graphic;

    void Initialize() {}
    // Replaces the drawn skeleton's data; the fill state is kept.
    void SetSkeletonDataAsset(std::shared_ptr<Engine::Asset> skeletonDataAsset);
    void Fill();
    void RemoveFill();

    const std::shared_ptr<Engine::Asset>& skeletonDataAsset() const { return _skeletonDataAsset; }
    bool IsFilled() const { return _filled; }

private:
    std::shared_ptr<Engine::Asset> _skeletonDataAsset;
    bool _filled = false;
    bool _haveOriginal = false;
    Engine::Color _originalColor{1, 1, 1, 1};
};

}  // namespace Pigmo::Views
