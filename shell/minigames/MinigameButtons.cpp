/*
 * Turns clicks and quitting into steps of the minigame flow. The launcher hands a block reference
 * to the minigames controller; the menu button raises its exit event and then has the loading
 * controller load a menu scene. Both get their controllers in Inject, and a flag shared by
 * LoadMenu and the quit handler keeps a quit after leaving from raising the event again.
 */
#include "shell/minigames/MinigameButtons.h"

#include "core/collections/ListExtension.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"
#include "shell/minigames/MinigamesControllerBase.h"

namespace Pigmo::Minigames {

void MinigameLauncher::Inject(Engine::DiContainer& c) {
    minigamesController = &c.Resolve<Controllers::Minigames::MinigamesControllerBase>();
}

void MinigameLauncher::Awake() {
    button = gameObject()->GetComponent<Engine::UI::Button>();
    if (button) _click = button->onClick.AddListener([this] { HandleButtonClicking(); });
}

void MinigameLauncher::OnDestroy() {
    if (button) button->onClick.RemoveListener(_click);
}

void MinigameLauncher::HandleButtonClicking() {
    if (!minigamesController) return;
    auto reference = launchRandomMinigame
                         ? Tavo::Core::Collections::ListExtension::GetRandom(configReferences)
                         : configReference;
    minigamesController->LaunchMinigame(reference);
}

void MinigameMenuButton::Inject(Engine::DiContainer& c) {
    _loadingController = &c.Resolve<Controllers::Loading::LoadingControllerBase>();
    _minigamesController = &c.Resolve<Controllers::Minigames::MinigamesControllerBase>();
    _scenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
}

void MinigameMenuButton::Awake() {
    _quitting = Utils::EventSubscription<>(Engine::Application::Current().quitting, [this] {
        if (!_exited) OnExitMainMenu.Raise();
    });
}

void MinigameMenuButton::LoadMenu() {
    // Left through the menu: a quit while the menu loads has nothing new to save.
    _exited = true;
    // Listeners are told before the menu scene is requested.
    OnExitMainMenu.Raise();
    auto block = _minigamesController ? _minigamesController->GetLaunchedMinigamesBlock() : nullptr;
    auto info = block ? block->InfoConfig() : nullptr;
    // A missing block or info config counts as a return to the main menu. Without a scenes config
    // the block's own menu is used, even if the block asks for the main one.
    Engine::AssetRef target;
    if ((!info || info->ReturnToMainMenu()) && _scenesConfig)
        target = _scenesConfig->MenuSceneReference();
    else if (info)
        target = info->MenuSceneReference();
    if (!target && _scenesConfig)
        target = _scenesConfig->MenuSceneReference();  // a block without its own menu
    _loadingController->LoadScene(target);
}

}  // namespace Pigmo::Minigames
