/*
 * The list is gathered again on every switch, so children added since the last one are included
 * and removed ones drop out.
 */
#include "coloring/effects/RenderersGroup.h"

#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Common::Sources {

void RenderersGroup::SetChildsEnabled(bool enabled) {
    _childs.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<Engine::Renderer>(false)) _childs.emplace_back(r);
    for (auto& r : _childs)
        if (r) r->set_enabled(enabled);
}

}  // namespace Tavo::Fx::Common::Sources
