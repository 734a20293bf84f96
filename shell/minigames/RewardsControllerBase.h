#pragma once
// What a minigame scene asks of its reward flow once a minigame finishes: the shell decides when a
// minigame ends, the rewards library decides what the child gets. The scene builder binds the
// implementation in the scene's container, so the shell never names the rewards library.

#include "engine/scene/Component.h"

namespace Pigmo::Minigames {

class RewardsControllerBase : public Engine::Component {
public:
    // Shows the reward window when the finished minigame completes a rewarding block.
    virtual void TryShow() = 0;
};

}  // namespace Pigmo::Minigames
