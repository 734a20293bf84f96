#pragma once
// What the two skeleton animation players share: a designer list of animation names played one
// after another on track 0, in list order (`_sequence`, the first again after the last) or
// shuffled in rounds (every name once per round, in a fresh order each round). At every
// completion notification of the skeleton's animation state (the end of each loop of a looping
// entry, once for a one-off) the next name is queued on track 0, looping, with a delay of 0, so
// it follows what plays there now. A name the skeleton lacks is reported once, when the player
// is set up, and is never queued; an empty list plays nothing.
// Designer fields: `_sequence` (false), `_animNames`.

#include <set>
#include <string>
#include <vector>

#include "core/collections/ListExtension.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/AnimationState.h"

namespace Pigmo::Minigames::Components {

class SkeletonPlayerBase : public Engine::Component {
public:
    bool _sequence = false;
    std::vector<std::string> _animNames;

    // Plays `name` once on track 0, replacing what plays there.
    void RunAnimation(const std::string& name);
    int AnimIndex() const { return _animIndex; }

protected:
    // The skeleton's animation state and data, or none while it has no skeleton.
    virtual Engine::AnimationState* State() = 0;
    virtual const Engine::SkeletonData* Data() = 0;
    // Subscribes the completion handler and shuffles the first round.
    void SetUp();
    // The index after `_animIndex`: the list's next in sequence, or the next shuffled pick.
    int NextIndex();
    // Queues the name at `_animIndex` on track 0, looping, after what plays there.
    void QueueCurrent();

    int _animIndex = 0;
    Tavo::Core::Collections::RandomQueue<int> _randomQueue{std::vector<int>{}};

private:
    void OnComplete();
    std::set<std::string> _unknown;
};

}  // namespace Pigmo::Minigames::Components
