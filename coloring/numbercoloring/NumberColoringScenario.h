#pragma once
// Coloring by numbers: the child picks a color on the panel and taps the regions showing its
// number until every region is colored; the picture and its preview are saved, the final effects
// play one after another with a firework sound, then the finish sound, and the minigame ends.
// After the tutorial an idle child gets a hint on an open region of the selected color. Leaving
// through the menu button saves the picture and the progress. Designer fields are the public `_`
// members; scene references are non-owning.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/numbercoloring/NumberColoringConfigs.h"
#include "components/help/HelpHandController.h"
#include "components/timer/SimpleTimer.h"
#include "core/asyncs/Promise.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/ScenarioManager.h"

namespace Pigmo::Minigames::NumberColoring {

class PaintControllerNumber;
class UI_PaintController;

class NumberColoringScenario : public ScenarioManager {
public:
    static constexpr std::string_view DataDir = "NumberColoring";
    static constexpr float kFireworkGapSeconds = 0.2f;

    Components::HelpHandController* _helpHandController = nullptr;
    UI_PaintController* _uiPaintController = nullptr;
    PaintControllerNumber* _paintController = nullptr;
    MinigameMenuButton* _minigameMenuButton = nullptr;
    std::shared_ptr<NumberColoringAudioConfig> _audioConfig;
    std::vector<Engine::GameObject*> _finalEffects;
    Components::SimpleTimer* _hintTimer = nullptr;

    // The persistent data folder + "/" + DataDir.
    static std::string GetDataPath();

    void Inject(Engine::DiContainer& container) override;
    void StartScenario() override;
    void StartHintTimer();
    void HintTimer();
    // Starts saving the picture and the progress without waiting; a failure is logged.
    void Save();
    void FinishTutorial();

    bool TutorialRunning() const { return _tutorial; }
    const std::shared_ptr<NumberColoringLevelConfig>& Level() const { return _level; }
    const Tavo::Core::Asyncs::Promise<>& Routine() const { return _routine; }

    void OnDestroy() override;

private:
    void Initialize();
    Tavo::Core::Asyncs::Promise<> Scenario();

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    bool _tutorial = false;
    std::shared_ptr<NumberColoringLevelConfig> _level;
    Tavo::Core::Asyncs::Promise<> _routine, _lastSave;
    Engine::EventConnection _exitConnection, _hintConnection, _paintBeginConnection;
    Engine::Ref<MinigameMenuButton> _subscribedMenuButton;
    Engine::Ref<Components::SimpleTimer> _subscribedTimer;
};

}  // namespace Pigmo::Minigames::NumberColoring
