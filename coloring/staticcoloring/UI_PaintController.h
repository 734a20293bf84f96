#pragma once
// Free coloring's paint panel: the column of tool buttons (the chosen one slides out), the swatch
// panels of the tools (colors, patterns, glitters) built from the tools' collections when the
// minigame starts, the selection marks, a trash button that clears on a second tap within
// `_clearConfirmTimeout` seconds, and undo. It tells the tutorial when a step is done.
// Tool slots: tools 0 and 3 take colors (tool 0's collection), tool 1 glitters (its patterns),
// tool 2 patterns (its patterns); further tools have no swatch panel.
// Designer fields are the public `_` members; scene references are non-owning.

#include <memory>
#include <vector>

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/StaticColoringConfigs.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::StaticColoring {

class StaticColoringScenario;

class UI_PaintController : public Engine::Component {
public:
    StaticColoringScenario* _coloringScenario = nullptr;
    PaintControllerStatic* _paintController = nullptr;
    std::vector<Engine::UI::RectTransform*> _panelRectTransforms;
    Engine::UI::Button* _trashButton = nullptr;
    Engine::UI::Button* _undoButton = nullptr;
    std::vector<Engine::UI::Button*> _toolButtons;
    Engine::Template _colorButtonTemplate, _patternButtonTemplate, _glitterButtonTemplate;
    Engine::Transform* _colorButtonRoot = nullptr;
    Engine::Transform* _patternButtonRoot = nullptr;
    Engine::Transform* _glitterButtonRoot = nullptr;
    std::shared_ptr<StaticColoringAudioConfig> _audioConfig;
    float _inactiveToolPosX = 74;
    float _activeToolPosX = -30;
    float _clearConfirmTimeout = 3;

    static constexpr float kToolSlideSeconds = 0.25f;
    static constexpr int kTutorialColorIndex = 4;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController);

    void ToolButtonClick(int index);
    void ColorButtonClick(int index);
    void PatternButtonClick(int index);
    void GlitterButtonClick(int index);
    void TrashButtonClick();
    void UndoButtonClick();
    void ToolChangeFinished(int index);

    void SetPanel(int index);
    void UpdateUI();
    void UpdateColorSelectors();
    void UpdatePatternSelectors();
    void UpdateGlitterSelectors();
    void UpdateToolColors();
    void UpdateToolPatterns();
    // The color button the tutorial points at (the fifth, or the last when there are fewer).
    Engine::UI::RectTransform* GetTutorialColor() const;

    int PanelIndex() const { return _panelIndex; }
    bool ConfirmingClear() const { return _confirmClear; }
    const std::vector<Engine::UI::Button*>& ColorButtons() const { return _colorButtons; }
    const std::vector<Engine::UI::Button*>& PatternButtons() const { return _patternButtons; }
    const std::vector<Engine::UI::Button*>& GlitterButtons() const { return _glitterButtons; }
    const std::vector<Engine::GameObject*>& ColorSelectors() const { return _colorSelectors; }

    void Update() override;
    void OnDestroy() override;

private:
    void Play(const Controllers::Audio::AudioConfigPtr& sound);
    void CompleteStep(int step);
    Engine::UI::Button* MakeSwatch(const Engine::Template& templ, Engine::Transform* root, int index,
                                   std::vector<Engine::GameObject*>& selectors);
    static void ShowMarks(const std::vector<Engine::GameObject*>& marks, int selected);

    std::vector<Engine::UI::Button*> _colorButtons, _patternButtons, _glitterButtons;
    std::vector<Engine::GameObject*> _colorSelectors, _patternSelectors, _glitterSelectors;
    std::vector<Engine::UI::Image*> _toolColorImages, _toolPatternImages;
    int _panelIndex = 0;
    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> _minigameTutorialController;
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Engine::GameObject* _trashcanIconImage = nullptr;
    Engine::GameObject* _trashcanConfirmIconImage = nullptr;
    bool _confirmClear = false;
    float _confirmTimer = 0;
    Engine::Ref<PaintControllerStatic> _subscribedPainter;
    Engine::EventConnection _paintEndConnection;
};

}  // namespace Pigmo::Minigames::StaticColoring
