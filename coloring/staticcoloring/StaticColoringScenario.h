#pragma once
// The free coloring minigame: the child paints the level's picture until it taps the finish
// button (lit after ten strokes); the picture and its preview are saved, the final effects play
// one after another with a firework sound, then the finish sound, and the minigame ends. Leaving
// through the menu button saves the picture as it stands. A level reopens with its saved painting.
// Designer fields are the public `_` members.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/staticcoloring/StaticColoringConfigs.h"
#include "core/asyncs/Promise.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/ScenarioManager.h"

namespace Pigmo::Minigames::StaticColoring {

class PaintControllerStatic;
class UI_PaintController;

class StaticColoringScenario : public ScenarioManager {
public:
    static constexpr std::string_view DataDir = "StaticColoring";
    static constexpr float kFireworkGapSeconds = 0.2f;

    UI_PaintController* _uiPaintController = nullptr;
    PaintControllerStatic* _paintController = nullptr;
    MinigameMenuButton* _minigameMenuButton = nullptr;
    std::shared_ptr<StaticColoringAudioConfig> _audioConfig;
    std::vector<Engine::GameObject*> _finalEffects;

    // The persistent data folder + "/" + DataDir.
    static std::string GetDataPath();

    void Inject(Engine::DiContainer& container) override;
    void StartScenario() override;
    // Starts saving the picture without waiting; a failure is logged by the painter.
    void Save();
    void FinishTutorial();
    void SetNewToolIndex(int) {}

    bool TutorialStarted() const { return _tutorial; }
    const std::shared_ptr<StaticColoringLevelConfig>& Level() const { return _level; }
    const Tavo::Core::Asyncs::Promise<>& Routine() const { return _routine; }

    void OnDestroy() override;

private:
    void Initialize();
    Tavo::Core::Asyncs::Promise<> ScenarioRoutine();

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    std::shared_ptr<StaticColoringLevelConfig> _level;
    bool _tutorial = false;
    Tavo::Core::Asyncs::Promise<> _routine, _lastSave;
    Engine::EventConnection _exitConnection, _toolConnection;
    Engine::Ref<MinigameMenuButton> _subscribedMenuButton;
};

}  // namespace Pigmo::Minigames::StaticColoring
