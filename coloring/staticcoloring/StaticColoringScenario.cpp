/*
 * Runs one painting session as a coroutine. StartScenario takes the level, sets up the panel and
 * the painter, starts the tutorial if it is not completed, and then launches ScenarioRoutine,
 * which waits for the painter's run to end, saves, plays the effects and sounds and finishes the
 * scenario. Leaving by the menu button saves on a separate path that nothing waits for. OnDestroy
 * terminates a routine still in progress, because it works on this object's members.
 */
#include "coloring/staticcoloring/StaticColoringScenario.h"

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/UI_PaintController.h"
#include "core/asyncs/Timeline.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::StaticColoring {

namespace Asyncs = Tavo::Core::Asyncs;

std::string StaticColoringScenario::GetDataPath() {
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

void StaticColoringScenario::Inject(Engine::DiContainer& container) {
    ScenarioManager::Inject(container);
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void StaticColoringScenario::StartScenario() {
    ScenarioManager::StartScenario();
    _level = std::dynamic_pointer_cast<StaticColoringLevelConfig>(GetCurrentLevelConfig());
    if (!_level) {
        Engine::Log::Error(
            "[StaticColoringScenario] the level is not a free coloring level; nothing to paint", this);
        return;
    }
    Initialize();
    auto* tutorial = tutorialController.get();
    if (tutorial && !tutorial->IsTutorialCompleted()) {
        // Remembered so that FinishTutorial reports to the controller only for a tutorial started
        // here.
        _tutorial = true;
        tutorial->StartTutorial();
    }
    _routine = ScenarioRoutine();
}

void StaticColoringScenario::Initialize() {
    if (_minigameMenuButton) {
        _subscribedMenuButton = _minigameMenuButton;
        _exitConnection = _minigameMenuButton->OnExitMainMenu.Subscribe([this] { Save(); });
    }
    if (_uiPaintController) _uiPaintController->Initialize(tutorialController.get());
    if (_paintController) {
        _paintController->Initialize(_level);
        _paintController->Load(GetDataPath());
        _toolConnection = _paintController->OnToolChange.Subscribe([this](int i) { SetNewToolIndex(i); });
    }
}

void StaticColoringScenario::Save() {
    // The promise goes into a member instead of being awaited: this is called from a plain event
    // handler, which cannot suspend.
    if (_paintController) _lastSave = _paintController->Save(GetDataPath());
}

void StaticColoringScenario::FinishTutorial() {
    if (_tutorial)
        if (auto* tutorial = tutorialController.get()) tutorial->FinishTutorial();
}

Asyncs::Promise<> StaticColoringScenario::ScenarioRoutine() {
    if (!_paintController) co_return;
    co_await _paintController->Run();
    // Awaited, so the final effects begin only once the save has completed.
    co_await _paintController->Save(GetDataPath());
    for (Engine::GameObject* effect : _finalEffects) {
        if (!effect) continue;
        effect->SetActive(true);
        if (auto* audio = _audioController.get(); audio && _audioConfig)
            audio->Play(_audioConfig->FireworkSound());
        // The gap follows the last effect too, so three effects take 3 * 0.2 = 0.6 seconds before
        // the finish sound.
        co_await Asyncs::Timeline::Delay(kFireworkGapSeconds);
    }
    // Without a controller, a config or a finish sound the wait is skipped and the scenario still
    // finishes.
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    FinishScenario();
}

void StaticColoringScenario::OnDestroy() {
    // Ends the coroutine while the members it uses still exist.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    if (auto* button = _subscribedMenuButton.get()) button->OnExitMainMenu.Unsubscribe(_exitConnection);
}

}  // namespace Pigmo::Minigames::StaticColoring
