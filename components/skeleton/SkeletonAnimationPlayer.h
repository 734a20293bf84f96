#pragma once
// Keeps a character in the scene playing one animation after another from its list (see
// SkeletonPlayerBase), on the scene skeleton component of its own object, taken before the
// object's first frame. It starts nothing itself: the skeleton plays its starting animation until
// the first completion or Restart. Restart starts the cycle over (from the first name in sequence
// mode), as when a colored character comes alive.

#include "components/skeleton/SkeletonPlayerBase.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace Pigmo::Minigames::Components {

class SkeletonAnimationPlayer : public SkeletonPlayerBase {
public:
    // Clears every track and queues the cycle's first name, looping.
    void Restart();

    void Start() override;

protected:
    Engine::AnimationState* State() override;
    const Engine::SkeletonData* Data() override;

private:
    Engine::Ref<Engine::SkeletonAnimation> _skeletonAnimation;
};

}  // namespace Pigmo::Minigames::Components
