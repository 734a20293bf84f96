#pragma once
// The free coloring painter: counts ended strokes into the finish button, which fills stroke by
// stroke and becomes tappable at the `_finishPaintCount`-th; a tap on it ends the painting phase.
// A level opens with the child's saved painting of it (blank when there is none or it cannot be
// read; an unreadable file is logged and kept).
// Designer fields: `_uiPaintController`, `_progressButton`, `_finishPaintCount`.

#include "coloring/painter/PaintController.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::Minigames::StaticColoring {

class UI_PaintController;

class PaintControllerStatic : public Coloring::PaintController {
public:
    UI_PaintController* _uiPaintController = nullptr;
    UI::Buttons::ProgressButton* _progressButton = nullptr;
    int32_t _finishPaintCount = 10;

    void Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) override;
    void Load(std::string folder) override;
    void EndPaint(Coloring::ToolOptions& tool, Engine::Vector2 paintPoint,
                  Engine::Vector2 worldPoint) override;

    void OnDestroy() override;
    int PaintCount() const { return _paintCount; }

private:
    int32_t _paintCount = 0;
    Engine::Ref<UI::Buttons::ProgressButton> _subscribedButton;
    Engine::EventConnection _finishClick;
};

}  // namespace Pigmo::Minigames::StaticColoring
