#pragma once
// The same cycle as SkeletonAnimationPlayer for a skeletal character drawn in the user interface,
// on the UI skeleton component of its own object, set up when the object is created. It has no
// Restart.

#include "components/skeleton/SkeletonPlayerBase.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace Pigmo::Minigames::Components {

class SkeletonGraphicPlayer : public SkeletonPlayerBase {
public:
    void Awake() override;

protected:
    Engine::AnimationState* State() override;
    const Engine::SkeletonData* Data() override;

private:
    Engine::Ref<Engine::UI::SkeletonGraphic> _skeletonGraphic;
};

}  // namespace Pigmo::Minigames::Components
