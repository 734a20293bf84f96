#pragma once
// The type of the arguments a minigame hands to its tutorial; each minigame defines its own.

namespace Pigmo::Tutorials::Minigames {

class ITutorialArgs {
public:
    virtual ~ITutorialArgs() = default;
};

}  // namespace Pigmo::Tutorials::Minigames
