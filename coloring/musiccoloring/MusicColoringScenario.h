#pragma once
// The music coloring minigame: free painting in which every color is an instrument (see
// PaintControllerMusic). The finish button lights after ten strokes; a tap on it saves the
// picture and its preview, the final effects play one after another with a firework sound, then
// the finish sound (which also ends any instrument still sounding), and the minigame ends.
// Leaving through the menu button saves the picture as it stands. A level that is not a music
// level is reported and the child is taken back to the menu with nothing written.
// Designer fields are the public `_` members.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coloring/musiccoloring/MusicColoringConfigs.h"
#include "core/asyncs/Promise.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/ScenarioManager.h"

namespace Pigmo::Minigames::MusicColoring {

class PaintControllerMusic;
class UI_PaintController;

class MusicColoringScenario : public ScenarioManager {
public:
    static constexpr std::string_view DataDir = "MusicColoring";
    static constexpr float kFireworkGapSeconds = 0.2f;

    UI_PaintController* _uiPaintController = nullptr;
    PaintControllerMusic* _paintController = nullptr;
    MinigameMenuButton* _minigameMenuButton = nullptr;
    std::shared_ptr<MusicColoringAudioConfig> _audioConfig;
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
    const std::shared_ptr<MusicColoringLevelConfig>& Level() const { return _level; }
    const Tavo::Core::Asyncs::Promise<>& Routine() const { return _routine; }

    void OnDestroy() override;

private:
    void Initialize();
    Tavo::Core::Asyncs::Promise<> ScenarioRoutine();
    Tavo::Core::Asyncs::Promise<> BackToMenu();

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    std::shared_ptr<MusicColoringLevelConfig> _level;
    bool _tutorial = false;
    Tavo::Core::Asyncs::Promise<> _routine, _lastSave;
    Engine::EventConnection _exitConnection, _toolConnection;
    Engine::Ref<MinigameMenuButton> _subscribedMenuButton;
};

}  // namespace Pigmo::Minigames::MusicColoring
