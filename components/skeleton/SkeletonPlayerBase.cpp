/*
 * Drives the endless cycle of animations from the skeleton's own completion events. SetUp fills
 * the shuffled queue, records the names the skeleton lacks and subscribes; from then on each
 * completion picks an index and queues its name. Subclasses supply the skeleton through State()
 * and Data(), and must have it ready before they call SetUp.
 */
#include "components/skeleton/SkeletonPlayerBase.h"

#include <numeric>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::Components {

void SkeletonPlayerBase::RunAnimation(const std::string& name) {
    if (Engine::AnimationState* state = State()) state->SetAnimation(0, name, false);
}

void SkeletonPlayerBase::SetUp() {
    std::vector<int> indices(_animNames.size());
    std::iota(indices.begin(), indices.end(), 0);
    _randomQueue = Tavo::Core::Collections::RandomQueue<int>(indices);

    Engine::AnimationState* state = State();
    if (!state) {
        Engine::Log::Error("[SkeletonPlayer] " + gameObject()->name() + ": no skeleton to play on", this);
        return;
    }
    if (_animNames.empty())
        Engine::Log::Warning(
            "[SkeletonPlayer] " + gameObject()->name() + ": no animation names; nothing is played", this);
    // The insert result keeps a missing name that is listed twice from being reported twice.
    if (const Engine::SkeletonData* data = Data())
        for (const std::string& name : _animNames)
            if (!data->FindAnimation(name) && _unknown.insert(name).second)
                Engine::Log::Warning("[SkeletonPlayer] " + gameObject()->name() +
                                         ": the skeleton has no animation '" + name + "'; it is skipped",
                                     this);
    // The handler holds a Ref and tests it, since the event may fire after the player is gone.
    Engine::Ref<SkeletonPlayerBase> self = this;
    state->complete.Subscribe([self](Engine::TrackEntry&) {
        if (self) self->OnComplete();
    });
}

int SkeletonPlayerBase::NextIndex() {
    // The modulo wraps the list: with 3 names, index 2 gives (2 + 1) % 3 = 0.
    if (_sequence) return _animNames.empty() ? 0 : (_animIndex + 1) % int(_animNames.size());
    return _randomQueue.Dequeue();
}

void SkeletonPlayerBase::QueueCurrent() {
    Engine::AnimationState* state = State();
    if (!state || _animIndex < 0 || size_t(_animIndex) >= _animNames.size()) return;
    const std::string& name = _animNames[size_t(_animIndex)];
    // The index has already moved on, so the next completion tries the name after this one.
    if (_unknown.count(name)) return;
    state->AddAnimation(0, name, true, 0);
}

void SkeletonPlayerBase::OnComplete() {
    if (_animNames.empty()) return;
    _animIndex = NextIndex();
    QueueCurrent();
}

}  // namespace Pigmo::Minigames::Components
