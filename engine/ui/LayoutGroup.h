#pragma once
// Horizontal and vertical layout groups place their active children one after another from the
// top-left inside the padding, spaced by `spacing`, each at its own size; a content size fitter
// sizes its rect to the group's preferred size. Canvases rebuild every group below them (deepest
// first) when they lay out; ForceRebuildLayoutImmediate does it now for one subtree.

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    // Places the children and returns the preferred size.
    virtual Vector2 Rebuild() = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    Vector2 Rebuild() override;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    Vector2 Rebuild() override;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(RectTransform* root);
void RebuildUnder(RectTransform* root);
}  // namespace LayoutRebuilder

}  // namespace Engine::UI
