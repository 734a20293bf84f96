/*
 * Finds a renderer's group by walking up from its own transform, and marks a render change when a
 * group's order is set.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/RenderChanges.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void SortingGroup::set_sortingOrder(int order) {
    _sortingOrder = order;
    RenderChanges::Mark();
}

const SortingGroup* SortingGroup::Of(const Renderer& renderer) {
    for (Transform* t = renderer.transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<SortingGroup>();
        // A disabled or inactive group is passed over, so one further up can apply.
        if (g && g->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

}  // namespace Engine
