#pragma once
// The tool panel of animated coloring: the column of tool buttons (the chosen one slides out),
// the swatch panels of the tools (colors from tool 0, patterns from tool 2, glitters from tool 1)
// built from their palettes when the minigame starts, and the selection marks. It slides away
// while the character is alive and back when it turns into pieces. Tools 0 and 3 show the colors,
// tool 1 the glitters, tool 2 the patterns; the fill and line tools show none. Every swatch sets
// the current tool's own palette entry. It tells the tutorial when a swatch was chosen.
// Designer fields are the public `_` members; scene references are non-owning.

#include <memory>
#include <vector>

#include "animated/paint/PaintControllerAnimated.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::AnimatedColoring {

class UI_PaintController : public Engine::Component {
public:
    PaintControllerAnimated* _paintController = nullptr;
    std::vector<Engine::UI::RectTransform*> _panelRectTransforms;
    std::vector<Engine::UI::Button*> _toolButtons;
    Engine::Template _colorButtonTemplate, _patternButtonTemplate, _glitterButtonTemplate;
    Engine::Transform* _colorButtonRoot = nullptr;
    Engine::Transform* _patternButtonRoot = nullptr;
    Engine::Transform* _glitterButtonRoot = nullptr;
    float _inactiveToolPosX = 74;
    float _activeToolPosX = -30;

    static constexpr float kToolSlideSeconds = 0.25f;
    static constexpr float kHiddenX = 512, kSlideSeconds = 0.5f;
    static constexpr int kTutorialColorIndex = 4;

    void Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController);
    void Hide();
    void Show();

    void ToolButtonClick(int index);
    void ColorButtonClick(int index);
    void PatternButtonClick(int index);
    void GlitterButtonClick(int index);
    void ToolChangeFinished(int) {}

    void SetPanel(int index);
    void SetPanelimmediate(int toolIndex);
    void UpdateColorSelectors();
    void UpdatePatternSelectors();
    void UpdateGlitterSelectors();
    void UpdateToolColors();
    void UpdateToolPatterns();
    // The fifth swatch of the panel shown, or none (no panel, or fewer swatches).
    Engine::UI::RectTransform* GetTutorialColor() const;

    int PanelIndex() const { return _panelIndex; }
    const std::vector<Engine::UI::Button*>& ColorButtons() const { return _colorButtons; }
    const std::vector<Engine::UI::Button*>& PatternButtons() const { return _patternButtons; }
    const std::vector<Engine::UI::Button*>& GlitterButtons() const { return _glitterButtons; }
    const std::vector<Engine::GameObject*>& ColorSelectors() const { return _colorSelectors; }
    const std::vector<Engine::GameObject*>& PatternSelectors() const { return _patternSelectors; }

    // The panel of a tool: 0 colors, 1 patterns, 2 glitters, -1 none.
    static int PanelOfTool(int tool);

private:
    void Swatch(PaintToolConfig* tool);
    void CompleteStep(int step);
    Engine::UI::Button* MakeSwatch(const Engine::Template& templ, Engine::Transform* root, int index,
                                   std::vector<Engine::GameObject*>& selectors);
    static void ShowMarks(const std::vector<Engine::GameObject*>& marks, int selected);

    std::vector<Engine::UI::Button*> _colorButtons, _patternButtons, _glitterButtons;
    std::vector<Engine::GameObject*> _colorSelectors, _patternSelectors, _glitterSelectors;
    std::vector<Engine::UI::Image*> _toolColorImages, _toolPatternImages;
    Engine::UI::RectTransform* _rectTransform = nullptr;
    int _panelIndex = 2;
    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> _minigameTutorialController;
};

}  // namespace Pigmo::Minigames::AnimatedColoring
