#pragma once
// The reward window's state for a received part: shows it on the reward button. The window's
// controls play its showing animations by index: the animator bool "IsRewardReceived" says
// whether the part is a real one, and the trigger "Showing_<index>" starts the animation.
// Designer fields: _showingKey, _rewardsStateKey, _rewardButton, _audioConfig, _rateUsWindow,
// _backSprites (the sound fields and the sprites are kept for the scene; nothing here reads them).

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/Sprite.h"
#include "rewards/RewardButton.h"
#include "rewards/states/StateBase.h"

namespace Pigmo::Controllers::Audio {
class AudioControllerBase;
}
namespace Pigmo::UI::Windows::RateUs {
class RateUsWindow;
}

namespace Pigmo::Minigames::Rewards::States {

class RewardsState : public StateBase {
public:
    std::string _showingKey = "Showing_";
    std::string _rewardsStateKey = "IsRewardReceived";
    Engine::Ref<RewardButton> _rewardButton;
    std::shared_ptr<const Engine::Asset> _audioConfig;
    Engine::Ref<UI::Windows::RateUs::RateUsWindow> _rateUsWindow;
    std::vector<Engine::SpritePtr> _backSprites;

    StateType Type() const override { return StateType::Rewards; }
    void Inject(Engine::DiContainer& c) override;
    void OnShowing() override;
    void PlayShowingAnimation(int buttonIndex);
    void TryToShowRateUsWindow();

private:
    Controllers::Audio::AudioControllerBase* _audioController = nullptr;
};

}  // namespace Pigmo::Minigames::Rewards::States
