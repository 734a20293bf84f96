#pragma once
// One content state of the reward window, shown once: the first Show stores the part, takes the
// animator of its own object and shows `root`; later Shows do nothing, and Hide only hides the
// root. Designer field: root.

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "rewards/states/StateType.h"
#include "shell/collections/CollectibleConfigs.h"

namespace Pigmo::Minigames::Rewards::States {

class StateBase : public Engine::Component {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;

    Engine::Ref<Engine::GameObject> root;
    bool isShown = false;
    PartPtr collectiblePartConfig;
    Engine::Ref<Engine::Animator> animator;

    virtual StateType Type() const = 0;
    virtual void OnShowing();

    void Show(PartPtr part);
    void Hide();
};

}  // namespace Pigmo::Minigames::Rewards::States
