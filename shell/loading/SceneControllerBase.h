#pragma once
// The one controller of every scene. The loading controller calls Initialize once the scene is
// ready (the first scene's from the start-up) and Unload just before it leaves the scene.

#include "engine/scene/Component.h"

namespace Pigmo::Controllers::Scenes {

class SceneControllerBase : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void Unload() {}
};

}  // namespace Pigmo::Controllers::Scenes
