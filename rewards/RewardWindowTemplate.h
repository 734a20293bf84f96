#pragma once
// Builds the reward window of a minigame scene under the scene's canvas and wires it to the
// scene's reward controller:
//   RewardWindow (window; frame 1100 x 820 in reference units, centred)
//     Frame/States/RewardsState (animator "rewards/animators/RewardsState")
//       Root/Title, Root/Rays, Root/RewardButton (Picture, Empty with three alternatives, Gift)
//       Root/Continue (hidden until the gift is opened)
//     Frame/States/RewardsOverState: Root/Star, Root/Title, Root/Ok
//     Frame/Close
// and, in the world on the preview layer at the origin, the part view with its mask sets for every
// kind of collectible and the camera that shows it on the button. The child taps the gift (the
// showing animation 0), then the arrow (on to the rewards scene, or for an empty reward the
// block's after-completion rule); the close button and the closing state's button apply the
// after-completion rule. Built inside a scene build or a build scope.

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "rewards/RewardButton.h"
#include "rewards/RewardPreview.h"
#include "rewards/RewardsController.h"
#include "engine/scene/Scene.h"
#include "shell/tutorials/MinigameTutorialController.h"
#include "rewards/states/RewardsOverState.h"
#include "rewards/states/RewardsState.h"

namespace Pigmo::Minigames::Rewards {

struct RewardWindowParts {
    UI::Windows::Window* window = nullptr;
    States::RewardsState* rewardsState = nullptr;
    States::RewardsOverState* rewardsOverState = nullptr;
    RewardButton* rewardButton = nullptr;
    Pigmo::Rewards::Scripts::Views::RewardPartView* partView = nullptr;
    RewardPreview* preview = nullptr;
    Engine::UI::Button* gift = nullptr;
    Engine::UI::Button* continueButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Button* okButton = nullptr;
};

// Where the controls sit on a 1920 x 1080 reference screen, y from the bottom.
namespace RewardWindowLayout {
inline constexpr Engine::Vector2 kGift{960, 570};
inline constexpr Engine::Vector2 kContinue{960, 225};
inline constexpr Engine::Vector2 kClose{1480, 920};
inline constexpr Engine::Vector2 kOk{960, 232};
}  // namespace RewardWindowLayout

// `mainCamera` (may be null) stops seeing the preview layer.
RewardWindowParts BuildRewardWindow(Engine::Transform* canvas, RewardsController* controller,
                                    Engine::Camera* mainCamera);
// The window on a canvas of its own over the whole minigame scene (hint hands and tutorial
// frames included), under the app's loading screens.
RewardWindowParts AddRewardWindow(RewardsController* controller, Engine::Camera* mainCamera);
// A minigame scene's rewards: the reward controller with its window over the scene, bound with the
// scene's tutorial controller (may be null) through an installer on the scenario's object, in the
// scene's container. Called last, once the scene's objects exist.
RewardsController* InstallMinigameRewards(Engine::Scene& scene, Engine::GameObject* scenarioObject,
                                          MinigameMenuButton* menu, Engine::Camera* mainCamera,
                                          Tutorials::Minigames::MinigameTutorialController* tutorialController);
// The mask sets of every kind of collectible, each of rounded cells over a 4 x 4 unit picture in
// reading order: Default 3 x 3 (up to nine parts of other counts), FourParts 2 x 2, SixParts
// 3 x 2, EightParts 4 x 2; mask Mask_<k> with its outline Frame_<k>. Sets start inactive.
void BuildMaskSets(Engine::Transform* parent);

}  // namespace Pigmo::Minigames::Rewards
