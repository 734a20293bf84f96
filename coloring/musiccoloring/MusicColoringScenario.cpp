/*
 * Runs a music coloring game from opened level to finish. `StartScenario` checks the level,
 * prepares the panel and painter, starts the tutorial if it is still due, then launches
 * `ScenarioRoutine`, which waits for the painter, saves and plays the ending. `_routine` holds
 * whichever coroutine is running, the ending or the way back to the menu, so that `OnDestroy` can
 * stop it.
 */
#include "coloring/musiccoloring/MusicColoringScenario.h"

#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "coloring/musiccoloring/UI_PaintController.h"
#include "core/asyncs/Timeline.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::MusicColoring {

namespace Asyncs = Tavo::Core::Asyncs;

std::string MusicColoringScenario::GetDataPath() {
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

void MusicColoringScenario::Inject(Engine::DiContainer& container) {
    ScenarioManager::Inject(container);
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void MusicColoringScenario::StartScenario() {
    ScenarioManager::StartScenario();
    auto level = GetCurrentLevelConfig();
    // The cast gives null both for a missing level and for one of another type, so a single check
    // covers both.
    _level = std::dynamic_pointer_cast<MusicColoringLevelConfig>(level);
    if (!_level) {
        Engine::Log::Error("[MusicColoringScenario] the level '" +
                               (level ? level->address() : std::string()) +
                               "' is not a music coloring level; back to the menu",
                           this);
        // Returning before `Initialize` means the exit handler is not subscribed, so going back to
        // the menu does not trigger a save from here.
        _routine = BackToMenu();
        return;
    }
    Initialize();
    auto* tutorial = tutorialController.get();
    if (tutorial && !tutorial->IsTutorialCompleted()) {
        _tutorial = true;
        tutorial->StartTutorial();
    }
    _routine = ScenarioRoutine();
}

void MusicColoringScenario::Initialize() {
    if (_uiPaintController) _uiPaintController->Initialize(tutorialController.get());
    if (_paintController) {
        _paintController->Initialize(_level);
        // Loading follows `Initialize`, which gives the painter its level.
        _paintController->Load(GetDataPath());
        _toolConnection = _paintController->OnToolChange.Subscribe([this](int i) { SetNewToolIndex(i); });
    }
    if (_minigameMenuButton) {
        // Remembered apart from the designer field, so `OnDestroy` unsubscribes from the very
        // button subscribed to here.
        _subscribedMenuButton = _minigameMenuButton;
        _exitConnection = _minigameMenuButton->OnExitMainMenu.Subscribe([this] { Save(); });
    }
}

void MusicColoringScenario::Save() {
    // A painter that is not initialized is skipped, so there is no picture to write over the
    // stored one. The promise is kept in `_lastSave` and not awaited.
    if (_paintController && _paintController->Initialized())
        _lastSave = _paintController->Save(GetDataPath());
}

void MusicColoringScenario::FinishTutorial() {
    if (_tutorial)
        if (auto* tutorial = tutorialController.get()) tutorial->FinishTutorial();
}

// The scene has only just opened: the way back starts on the next frame.
Asyncs::Promise<> MusicColoringScenario::BackToMenu() {
    co_await Asyncs::Timeline::SkipFrame();
    if (_minigameMenuButton) _minigameMenuButton->LoadMenu();
}

Asyncs::Promise<> MusicColoringScenario::ScenarioRoutine() {
    if (!_paintController) co_return;
    co_await _paintController->Run();
    // Awaited, unlike in `Save`, so the effects start after the saving has ended.
    co_await _paintController->Save(GetDataPath());
    for (Engine::GameObject* effect : _finalEffects) {
        if (!effect) continue;
        effect->SetActive(true);
        if (auto* audio = _audioController.get(); audio && _audioConfig)
            audio->Play(_audioConfig->FireworkSound());
        // The pause follows each effect that is shown, the last included: three effects start at
        // about 0, 0.2 and 0.4 seconds and the finish sound at 0.6. Null entries cost no time.
        co_await Asyncs::Timeline::Delay(kFireworkGapSeconds);
    }
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    FinishScenario();
}

void MusicColoringScenario::OnDestroy() {
    // The coroutines use this object's members after each wait, so an unfinished one must not
    // outlive it.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    if (auto* button = _subscribedMenuButton.get()) button->OnExitMainMenu.Unsubscribe(_exitConnection);
}

}  // namespace Pigmo::Minigames::MusicColoring
