#pragma once
// Shows or hides a group of renderers with this component: enabling it enables every renderer of
// its object and its active descendants, disabling it disables them.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Tavo::Fx::Common::Sources {

class RenderersGroup : public Engine::Component {
public:
    void OnEnable() override { SetChildsEnabled(true); }
    void OnDisable() override { SetChildsEnabled(false); }
    void SetChildsEnabled(bool enabled);

private:
    std::vector<Engine::Ref<Engine::Renderer>> _childs;
};

}  // namespace Tavo::Fx::Common::Sources
