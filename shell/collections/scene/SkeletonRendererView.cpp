#include "shell/collections/scene/SkeletonRendererView.h"

namespace Pigmo::Views {

void SkeletonRendererView::SetSkeletonDataAsset(std::shared_ptr<Engine::Asset> skeletonDataAsset) {
    _skeletonDataAsset = std::move(skeletonDataAsset);
}

void SkeletonRendererView::Fill() {
    _filled = true;
    if (!graphic) return;
    if (!_haveOriginal) _originalColor = graphic->color(), _haveOriginal = true;
    auto& o = _originalColor;
    auto mix = [this](float a, float b) { return a + (b - a) * fillPhase; };
    graphic->set_color(Engine::Color(mix(o.r, fillColor.r), mix(o.g, fillColor.g), mix(o.b, fillColor.b), o.a * fillColor.a));
}

void SkeletonRendererView::RemoveFill() {
    _filled = false;
    if (graphic && _haveOriginal) graphic->set_color(_originalColor);
}

}  // namespace Pigmo::Views
