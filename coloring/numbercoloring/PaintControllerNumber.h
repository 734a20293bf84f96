#pragma once
// The painter of coloring by numbers. It places the picture's markers (each bound to the region
// under it), lets a tap paint only an open region of the selected color (filling it at once and
// fading its number), shows the selected color's open regions with the highlight pattern,
// measures progress by whole colors, finishes the picture when its last marker is filled, and
// keeps a small progress file beside the saved picture.
// Tool slots: 0 paints (its palette is the picture's), 1 takes a highlight off (instant fill),
// 2 puts one on (instant pattern).
// Designer fields: `_uiPaintController`, `_progressButton`.

#include <memory>
#include <string>

#include "coloring/numbercoloring/NumberColoringConfigs.h"
#include "coloring/numbercoloring/NumbersController.h"
#include "coloring/painter/PaintController.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::Minigames::NumberColoring {

class UI_PaintController;

class PaintControllerNumber : public Coloring::PaintController {
public:
    static constexpr int kPaintTool = 0, kFillTool = 1, kPatternTool = 2;

    UI_PaintController* _uiPaintController = nullptr;
    UI::Buttons::ProgressButton* _progressButton = nullptr;

    std::shared_ptr<NumberColoringLevelConfig> Level() const;
    NumbersController* GetNumbersController() const { return _numbersController; }
    int SelectedColorIndex();

    void Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) override;
    void Load(std::string folder) override;
    void EndPaint(Coloring::ToolOptions& tool, Engine::Vector2 paintPoint, Engine::Vector2 worldPoint) override;

    // Moves the highlight from the selected color's open regions to those of `colorIndex` and
    // selects it (without the base's color-change event).
    void SetColorIndex(int colorIndex);
    bool CheckMaskIndex(int maskValue);
    void InstantFillPaint(int maskValue);
    void InstantPatternPaint(int maskValue);
    void ResetGame();

    using PaintController::Save;
    // Writes the picture, then the progress file (`partial`) or removes it (finished). What the
    // record holds is taken when the call is made: the scene may be gone before the writes end.
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Save(bool partial, std::string folder);
    // Completes when every marker is filled, without the base's pause.
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Run();
    // A random open marker of the selected color; null when there is none.
    Engine::Transform* GetTutorialNumberTransform();

    static std::string ProgressPath(const std::string& folder, const std::string& assetName);

    void OnDestroy() override;

private:
    void InstantPaint(int maskValue, int toolSlot);
    void ShowProgress(float value);
    NumberSave Record() const;

    NumbersController* _numbersController = nullptr;
    Engine::EventConnection _checkConnection;
};

}  // namespace Pigmo::Minigames::NumberColoring
