/*
 * Decides where the child goes after a finished minigame and lets the scene be left only once.
 * TryShow shows the window with one of its states, goes on to the rewards scene, or applies the
 * block's rule. LoadRewardsScene falls back to LaunchNextScene when no jigsaw can be offered. Both
 * routes pass through Leave, whose flag lets the first one through and refuses the rest. Inject
 * must run before TryShow, which uses the minigames controller without a test.
 */
#include "rewards/RewardsController.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "rewards/RewardButton.h"
#include "rewards/states/StateBase.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/minigames/MinigamesControllerBase.h"

namespace Pigmo::Minigames::Rewards {

using Configs::Minigames::AfterCompletionScenario;

// The services fetched with TryResolve may be null and are tested where they are used; the
// minigames and loading controllers are required and used untested.
void RewardsController::Inject(Engine::DiContainer& c) {
    _scenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _minigamesController = &c.Resolve<Controllers::Minigames::MinigamesControllerBase>();
    _loadingController = &c.Resolve<Controllers::Loading::LoadingControllerBase>();
}

void RewardsController::TryShow() {
    if (!_minigamesController->IsFinished()) return;
    auto block = _minigamesController->GetLaunchedMinigamesBlock();
    if (!block || !block->GiveRewardAfterCompletion()) {
        LaunchNextScene();
        return;
    }
    // Guards only the reward route, so a second call neither shows the window again nor restarts
    // its states.
    if (_shown) return;
    _shown = true;
    if (_debugCollectiblePartConfig)
        Engine::Log::Warning("[Rewards] the debugging part " + _debugCollectiblePartConfig->name() +
                             " stands for the received part");
    if (!_window) {
        LoadRewardsScene();
        return;
    }
    _window->Show();
    InitializeStates();
}

// Taking the window's interaction away along with setting the flag keeps further taps from asking
// for a second route while the next scene loads.
bool RewardsController::Leave() {
    if (_hasLeft) {
        Engine::Log::Info("[Rewards] the scene is already being left; request ignored");
        return false;
    }
    _hasLeft = true;
    if (_window) _window->SetInteraction(false);
    return true;
}

void RewardsController::LaunchNextScene() {
    auto block = _minigamesController->GetLaunchedMinigamesBlock();
    auto rule = block ? block->AfterCompletion() : AfterCompletionScenario::LoadMenu;
    bool known = rule == AfterCompletionScenario::LoadMenu || rule == AfterCompletionScenario::LaunchNext ||
                 rule == AfterCompletionScenario::Restart;
    // Checked before Leave, so that an unknown rule does not use up the single leave or freeze the
    // window.
    if (!known) return;  // other values leave the scene in place
    if (!Leave()) return;
    auto loadMenu = [this] {
        if (_menuButton)
            _menuButton->LoadMenu();
        else if (_scenesConfig)
            _loadingController->LoadScene(_scenesConfig->MenuSceneReference());
    };
    switch (rule) {
        case AfterCompletionScenario::LoadMenu:
            loadMenu();
            break;
        // Without a next minigame the block ends in the menu. A null block cannot get here,
        // because its rule was set to LoadMenu above.
        case AfterCompletionScenario::LaunchNext:
            if (block->NextMinigame())
                _minigamesController->LaunchMinigame(block->NextMinigame());
            else
                loadMenu();
            break;
        case AfterCompletionScenario::Restart:
            _minigamesController->RestartLastMinigamesBlock();
            break;
        default:
            break;
    }
}

void RewardsController::LoadRewardsScene() {
    if (_hasLeft) {
        Engine::Log::Info("[Rewards] the scene is already being left; request ignored");
        return;
    }
    auto last = GetLastCollectibleConfig();
    if (!last || last->IsEmpty()) {
        LaunchNextScene();
        return;
    }
    // The window showed the empty reward in place of this part (its animal could not be shown):
    // the child goes on as from an empty reward, never into a jigsaw of a part they did not see.
    if (_statesRoot)
        for (auto* button : _statesRoot->gameObject()->GetComponentsInChildren<RewardButton>(true))
            if (button->collectiblePartConfig() == last && button->ShowsEmpty()) {
                Engine::Log::Info("[Rewards] part " + last->name() +
                                  " was shown as the empty reward; going on without the rewards scene");
                LaunchNextScene();
                return;
            }
    // An out_of_range from the lookup counts as a part no collectible holds and takes the logged
    // fallback below.
    Controllers::Collections::CollectionsControllerBase::CollectiblePtr collectible;
    try {
        if (_collectionsController) collectible = _collectionsController->GetCollectibleConfig(last);
    } catch (const std::out_of_range&) {
        collectible = nullptr;
    }
    if (!collectible || !_scenesConfig) {
        Engine::Log::Error("[Rewards] part " + last->name() +
                           (collectible ? ": no scenes configuration" : ": no collectible holds it") +
                           "; going on without the rewards scene");
        LaunchNextScene();
        return;
    }
    // Comes after the fallbacks, which call Leave themselves through LaunchNextScene and would be
    // refused if the scene were already marked as left.
    if (!Leave()) return;
    // An empty selection makes the rewards scene take the last received collectible instead of one
    // picked by name.
    _collectionsController->SelectedCollectibleConfigName.clear();
    _loadingController->LoadScene(_scenesConfig->RewardsSceneReference());
}

RewardsController::PartPtr RewardsController::GetLastCollectibleConfig() const {
    if (_debugCollectiblePartConfig) return _debugCollectiblePartConfig;
    return _collectionsController ? _collectionsController->LastCollectiblePartConfig : nullptr;
}

// Goes by the whole collection, not by the part passed in; without a collections service the type
// is Rewards.
StateType RewardsController::GetCurrentStateType(const PartPtr&) const {
    return _collectionsController && _collectionsController->IsAllCollectiblePartsReceived()
               ? StateType::RewardsOver
               : StateType::Rewards;
}

void RewardsController::InitializeStates() {
    if (!_statesRoot) {
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": no states root for the reward window");
        return;
    }
    auto states = _statesRoot->gameObject()->GetComponentsInChildren<States::StateBase>(true);
    // All states are hidden first, inactive ones included, so that just the first one of the
    // matching type is shown.
    for (auto* s : states) s->Hide();
    auto last = GetLastCollectibleConfig();
    StateType type = GetCurrentStateType(last);
    for (auto* s : states)
        if (s->Type() == type) {
            s->Show(last);
            return;
        }
    Engine::Log::Error("[Rewards] the reward window has no state of type " + std::to_string(int(type)));
}

}  // namespace Pigmo::Minigames::Rewards
