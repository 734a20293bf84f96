/*
 * Runs the shared animation cycle on a UI skeleton. State() and Data() read the component that
 * Awake caches, so it must be found and initialised before SetUp uses them; both give null without
 * it.
 */
#include "components/skeleton/SkeletonGraphicPlayer.h"

#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void SkeletonGraphicPlayer::Awake() {
    _skeletonGraphic = GetComponent<Engine::UI::SkeletonGraphic>();
    if (_skeletonGraphic) _skeletonGraphic->Initialize(false);
    SetUp();
}

Engine::AnimationState* SkeletonGraphicPlayer::State() {
    return _skeletonGraphic ? _skeletonGraphic->state() : nullptr;
}

const Engine::SkeletonData* SkeletonGraphicPlayer::Data() {
    if (!_skeletonGraphic || !_skeletonGraphic->skeletonDataAsset) return nullptr;
    return _skeletonGraphic->skeletonDataAsset->data.get();
}

}  // namespace Pigmo::Minigames::Components
