/*
 * Feeds ended strokes into the progress button and lets that button's click finish the run;
 * Initialize adds the click listener and OnDestroy removes it from the button that got it,
 * remembered apart from the public field, which may change in between.
 */
#include "coloring/staticcoloring/PaintControllerStatic.h"

namespace Pigmo::Minigames::StaticColoring {

void PaintControllerStatic::Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) {
    PaintController::Initialize(std::move(level));
    if (_progressButton) {
        _subscribedButton = _progressButton;
        _finishClick = _progressButton->onClick.AddListener([this] { FinishRun(); });
    }
}

void PaintControllerStatic::Load(std::string folder) {
    LoadInner(folder);
    LoadOuter(folder);
}

void PaintControllerStatic::OnDestroy() {
    if (auto* button = _subscribedButton.get()) button->onClick.RemoveListener(_finishClick);
    PaintController::OnDestroy();
}

void PaintControllerStatic::EndPaint(Coloring::ToolOptions& tool, Engine::Vector2 paintPoint,
                                     Engine::Vector2 worldPoint) {
    ++_paintCount;
    if (_progressButton) {
        _progressButton->SetProgress(_finishPaintCount != 0 ? float(_paintCount) / float(_finishPaintCount)
                                                            : 1.0f);
        // An equality test, so the button is enabled on one stroke: with a count of 10, the tenth.
        // The eleventh passes SetProgress 11 / 10 = 1.1.
        if (_paintCount == _finishPaintCount) _progressButton->EnableButton();
    }
    PaintController::EndPaint(tool, paintPoint, worldPoint);
}

}  // namespace Pigmo::Minigames::StaticColoring
