/*
 * Drives a number coloring level from opening to finale. StartScenario checks the level, connects
 * the events, loads the painter and panel, and begins either the tutorial or the idle hint timer.
 * The Scenario coroutine then waits for the painter's run to end, saves, shows the fireworks and
 * finishes. The _tutorial flag holds the hint timer back until FinishTutorial clears it, and
 * leaving through the menu button triggers a separate save.
 */
#include "coloring/numbercoloring/NumberColoringScenario.h"

#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "coloring/numbercoloring/UI_PaintController.h"
#include "core/asyncs/Timeline.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::NumberColoring {

namespace Asyncs = Tavo::Core::Asyncs;

std::string NumberColoringScenario::GetDataPath() {
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

void NumberColoringScenario::Inject(Engine::DiContainer& container) {
    ScenarioManager::Inject(container);
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void NumberColoringScenario::StartScenario() {
    ScenarioManager::StartScenario();
    _level = std::dynamic_pointer_cast<NumberColoringLevelConfig>(GetCurrentLevelConfig());
    // Returning here leaves the painter unloaded and the coroutine unstarted, so a level of the
    // wrong type logs an error and does nothing more.
    if (!_level) {
        Engine::Log::Error("[NumberColoringScenario] the level is not a number coloring level; nothing to paint",
                           this);
        return;
    }
    if (_hintTimer) {
        _subscribedTimer = _hintTimer;
        _hintConnection = _hintTimer->TimeOutCallback.Subscribe([this] { HintTimer(); });
    }
    if (_paintController)
        _paintBeginConnection = _paintController->OnPaintBegin.Subscribe([this] { StartHintTimer(); });
    Initialize();
    auto* tutorial = tutorialController.get();
    if (!tutorial || tutorial->IsTutorialCompleted()) {
        StartHintTimer();
    } else {
        // Set before the tutorial starts, so that strokes made during it cannot start the hint
        // timer through OnPaintBegin.
        _tutorial = true;
        tutorial->StartTutorial();
    }
    // Started last because the coroutine runs the painter, which Initialize has to load first.
    _routine = Scenario();
}

void NumberColoringScenario::Initialize() {
    // The painter is prepared before the panel, and its level is set before the saved painting is
    // loaded.
    if (_paintController) {
        _paintController->Initialize(_level);
        _paintController->Load(GetDataPath());
    }
    if (_uiPaintController) _uiPaintController->Initialize(tutorialController.get());
    if (_minigameMenuButton) {
        _subscribedMenuButton = _minigameMenuButton;
        _exitConnection = _minigameMenuButton->OnExitMainMenu.Subscribe([this] { Save(); });
    }
}

void NumberColoringScenario::StartHintTimer() {
    if (_tutorial || !_hintTimer) return;
    _hintTimer->StartTimer();
}

// Points the hand at the marker the painter offers, then starts the timer again, so the hint
// repeats for as long as the child stays idle. With no marker the tap is skipped but the timer
// still goes on.
void NumberColoringScenario::HintTimer() {
    Engine::Transform* marker = _paintController ? _paintController->GetTutorialNumberTransform() : nullptr;
    if (marker && _helpHandController) {
        _helpHandController->SetPosition1(marker->position());
        _helpHandController->TapNumber(1);
    }
    StartHintTimer();
}

void NumberColoringScenario::Save() {
    // The save is not awaited here; its promise is kept in _lastSave.
    if (_paintController) _lastSave = _paintController->Save(true, GetDataPath());
}

void NumberColoringScenario::FinishTutorial() {
    if (_tutorial)
        if (auto* tutorial = tutorialController.get()) tutorial->FinishTutorial();
    // Must be cleared before the next call, since StartHintTimer returns at once while the flag is
    // set.
    _tutorial = false;
    StartHintTimer();
}

Asyncs::Promise<> NumberColoringScenario::Scenario() {
    if (!_paintController) co_return;
    co_await _paintController->Run();
    // Stopped as soon as the run ends, so the hint hand does not come up over the fireworks.
    if (_hintTimer) _hintTimer->StopTimer();
    co_await _paintController->Save(false, GetDataPath());
    for (Engine::GameObject* effect : _finalEffects) {
        if (!effect) continue;
        effect->SetActive(true);
        // The audio reference is read afresh in each round instead of holding a raw pointer across
        // the delay, during which the service could go away.
        if (auto* audio = _audioController.get(); audio && _audioConfig)
            audio->Play(_audioConfig->FireworkSound());
        co_await Asyncs::Timeline::Delay(kFireworkGapSeconds);
    }
    // The ending waits for this sound to finish; without a service, a sound or a returned state it
    // goes straight on to FinishScenario.
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    FinishScenario();
}

void NumberColoringScenario::OnDestroy() {
    // An unfinished routine is terminated first, so it cannot resume and use this scenario after
    // it is destroyed.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    if (auto* button = _subscribedMenuButton.get()) button->OnExitMainMenu.Unsubscribe(_exitConnection);
    if (auto* timer = _subscribedTimer.get()) timer->TimeOutCallback.Unsubscribe(_hintConnection);
}

}  // namespace Pigmo::Minigames::NumberColoring
