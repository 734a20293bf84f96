/*
 * Once StateBase::Show has stored the part, OnShowing passes it to the reward button, and
 * PlayShowingAnimation later asks that button whether it ended up showing the empty reward. The
 * button's answer and the part together pick the animation.
 */
#include "rewards/states/RewardsState.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/ui/windows/rateus/RateUsWindow.h"

namespace Pigmo::Minigames::Rewards::States {

void RewardsState::Inject(Engine::DiContainer& c) {
    _audioController = c.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void RewardsState::OnShowing() {
    StateBase::OnShowing();
    if (_rewardButton)
        _rewardButton->Initialize(collectiblePartConfig);
    else
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": no reward button");
}

void RewardsState::PlayShowingAnimation(int buttonIndex) {
    if (!animator) {
        Engine::Log::Warning("[Rewards] " + gameObject()->name() + ": no animator for the showing animation");
        return;
    }
    // As the button shows it: a part it could not show opens as the empty reward does.
    bool received = collectiblePartConfig && !collectiblePartConfig->IsEmpty() &&
                    !(_rewardButton && _rewardButton->ShowsEmpty());
    // The bool is set before the trigger so that the animator already has the right value when the
    // showing starts. With the default key, index 2 fires "Showing_2".
    animator->SetBool(_rewardsStateKey, received);
    animator->SetTrigger(_showingKey + std::to_string(buttonIndex));
}

void RewardsState::TryToShowRateUsWindow() {
    if (_rateUsWindow) _rateUsWindow->TryToShow();
}

}  // namespace Pigmo::Minigames::Rewards::States
