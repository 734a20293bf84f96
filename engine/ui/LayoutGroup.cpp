/*
 * Lays out groups of rects bottom-up and works out the size each group would like. The recursive
 * Rebuild finishes the children before their parent's group, so a fitter's new size below is
 * already in the widths and heights that Place reads. Place writes the children's anchors and
 * positions, and the size it returns is applied here only when an enabled fitter sits on the same
 * object.
 */
#include "engine/ui/LayoutGroup.h"

#include <functional>

#include "engine/scene/GameObject.h"

namespace Engine::UI {

namespace {
// With left and right padding 10, spacing 5 and centred children 100 and 50 wide, a horizontal
// group puts the pivots at 60 and 140 and prefers a width of 175. Without active children it
// prefers just its padding.
Vector2 Place(LayoutGroup& g, bool horizontal) {
    float along = horizontal ? g.padding.left : g.padding.top;
    float across = 0;
    int n = 0;
    for (Transform* t : g.transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        Rect r = rt->rect();
        if (n++) along += g.spacing;
        Vector2 piv = rt->pivot();
        Vector2 pos = horizontal
                          ? Vector2{along + piv.x * r.width, -(g.padding.top + (1 - piv.y) * r.height)}
                          : Vector2{g.padding.left + piv.x * r.width, -(along + (1 - piv.y) * r.height)};
        // Children hang from the group's top-left corner.
        rt->Set({0, 1}, {0, 1}, piv, pos, {r.width, r.height});
        along += horizontal ? r.width : r.height;
        across = std::max(across, horizontal ? r.height : r.width);
    }
    if (horizontal) return {along + g.padding.right, across + g.padding.top + g.padding.bottom};
    return {across + g.padding.left + g.padding.right, along + g.padding.bottom};
}

void Rebuild(RectTransform* rt) {
    for (Transform* c : rt->children())
        if (auto* rc = dynamic_cast<RectTransform*>(c); rc && rc->gameObject()->activeSelf()) Rebuild(rc);
    auto* group = rt->gameObject()->GetComponent<LayoutGroup>();
    if (!group || !group->isActiveAndEnabled()) return;
    Vector2 preferred = group->Rebuild();
    if (auto* fit = rt->gameObject()->GetComponent<ContentSizeFitter>(); fit && fit->isActiveAndEnabled()) {
        Vector2 size = rt->sizeDelta();
        if (fit->horizontalFit == FitMode::PreferredSize) size.x = preferred.x;
        if (fit->verticalFit == FitMode::PreferredSize) size.y = preferred.y;
        if (size != rt->sizeDelta()) rt->set_sizeDelta(size);
    }
}
}  // namespace

Vector2 HorizontalLayoutGroup::Rebuild() { return Place(*this, true); }
Vector2 VerticalLayoutGroup::Rebuild() { return Place(*this, false); }

void LayoutRebuilder::RebuildUnder(RectTransform* root) {
    if (root) Rebuild(root);
}
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    Rebuild(root);
    root->Apply();
}

}  // namespace Engine::UI
