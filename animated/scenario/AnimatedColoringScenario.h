#pragma once
// One level of animated coloring. It makes the level's character from its template, ties the
// character, the painter and the tool panel together and loops on the child's three buttons:
// forward and backward walk the draw groups, finish (usable once the character is alive) saves
// the painting, lights the closing effects and ends the minigame.
// The picture file: <data>/AnimatedColoring2//<template name>.png (the doubled slash is the path
// the section menu builds too), an RGBA PNG of exactly the atlas page's size in the page's layout.
// It is written atomically when the child finishes and when the child leaves mid-level, so a
// painting is never lost; a level whose file exists reopens wearing it, and a file that cannot be
// read is kept aside as "<name>.png.damaged" while the level opens blank, with one log line.
// A save that fails is logged and the minigame still ends normally. The obsolete folder
// <data>/AnimatedColoring/ is removed at every start.
// Designer fields are the public `_` members; scene references are non-owning.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "animated/draw/SkeletonDrawController.h"
#include "animated/paint/PaintControllerAnimated.h"
#include "animated/scenario/AnimatedColoringConfigs.h"
#include "animated/ui/UI_PaintController.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/ui/Selectable.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/ScenarioManager.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::Minigames::AnimatedColoring {

class AnimatedColoringScenario : public ScenarioManager {
public:
    static constexpr std::string_view DataDir = "/AnimatedColoring2/";
    static constexpr std::string_view DataDirOld = "/AnimatedColoring/";
    static constexpr float kFireworkGapSeconds = 0.2f;
    enum Code { ForwardCode = 1, BackwardCode = 2, FinishCode = 3 };

    std::shared_ptr<AnimatedColoringAudioConfig> _audioConfig;
    UI_PaintController* _uiController = nullptr;
    PaintControllerAnimated* _paintController = nullptr;
    Engine::UI::Button* _backwardButton = nullptr;
    Engine::UI::Button* _forwardButton = nullptr;
    UI::Buttons::ProgressButton* _progressButton = nullptr;
    MinigameMenuButton* _minigameMenuButton = nullptr;
    std::vector<Engine::GameObject*> _finalEffects;

    static std::string GetDataPath();
    static std::string GetDataPathOld();
    // Empty when the template's name cannot name a file.
    std::string GetFilePath() const;

    void Inject(Engine::DiContainer& container) override;
    void StartScenario() override;
    void FinishTutorial();

    void ForwardButtonClick();
    void BackwardButtonClick();
    void FinishButtonClick();
    void PaintEnd();
    void UpdateButtons();

    SkeletonDrawController* Character() const { return _skeletonDrawController.get(); }
    bool TutorialStarted() const { return _tutorial; }
    bool WaitingForButton() const { return bool(_clickSource); }
    const Tavo::Core::Asyncs::Promise<>& Routine() const { return _routine; }

    void OnDestroy() override;

private:
    void Initialize();
    void RemoveOldFolder();
    void RestorePicture();
    // Writes the painting; false (logged) when it could not be written.
    bool SavePicture();
    Tavo::Core::Asyncs::Promise<> RunAsync();
    Tavo::Core::Asyncs::Promise<> Forward();
    Tavo::Core::Asyncs::Promise<> Backward();
    void Click(int code);
    void EnablePainter(bool on);

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    std::shared_ptr<AnimatedColoringLevelConfig> _level;
    std::string _templateName;
    Engine::Ref<SkeletonDrawController> _skeletonDrawController;
    bool _tutorial = false;
    bool _finished = false;
    std::optional<Tavo::Core::Asyncs::PromiseCompletionSource<int32_t>> _clickSource;
    Tavo::Core::Asyncs::Promise<> _routine;
    Engine::Ref<PaintControllerAnimated> _subscribedPainter;
    Engine::Ref<MinigameMenuButton> _subscribedMenuButton;
    Engine::EventConnection _exitConnection, _paintEndConnection, _enterFinal, _leaveFinal;
};

}  // namespace Pigmo::Minigames::AnimatedColoring
