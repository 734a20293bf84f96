/*
 * Runs the shared animation cycle on a scene skeleton. Start finds and initialises the component
 * before SetUp, because SetUp subscribes through State() and checks the names through Data().
 */
#include "components/skeleton/SkeletonAnimationPlayer.h"

#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void SkeletonAnimationPlayer::Start() {
    _skeletonAnimation = GetComponent<Engine::SkeletonAnimation>();
    if (_skeletonAnimation) _skeletonAnimation->Initialize(false);
    SetUp();
}

Engine::AnimationState* SkeletonAnimationPlayer::State() {
    return _skeletonAnimation ? _skeletonAnimation->state() : nullptr;
}

const Engine::SkeletonData* SkeletonAnimationPlayer::Data() {
    if (!_skeletonAnimation || !_skeletonAnimation->skeletonDataAsset) return nullptr;
    return _skeletonAnimation->skeletonDataAsset->data.get();
}

void SkeletonAnimationPlayer::Restart() {
    Engine::AnimationState* state = State();
    if (!state) return;
    // QueueCurrent appends behind whatever plays on track 0, so the tracks are emptied first.
    state->ClearTracks();
    // The shuffled pick comes from the queue NextIndex also draws on; a restart does not rebuild
    // it.
    _animIndex = _sequence ? 0 : _randomQueue.Dequeue();
    QueueCurrent();
}

}  // namespace Pigmo::Minigames::Components
