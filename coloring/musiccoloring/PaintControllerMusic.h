#pragma once
// The music coloring painter. Every color is an instrument: the first stroke after a color is
// chosen plays that color's sound, further strokes of the same color do not restart it. In the
// alternative mode strokes are silent and every change of color plays the next sound of the
// level's list, wrapping, like the notes of a tune. One instrument sounds at a time on the sound
// service's waitable channel: a new one cuts the previous one short, and leaving stops it.
// Ended strokes fill the finish button, which becomes tappable at the `_finishPaintCount`-th.
// A level opens with the child's saved painting of it, and its finish object is created under
// the painter. A list with too few sounds for the palette is reported once; colors without a
// sound play nothing.
// Designer fields: `_uiPaintController`, `_audioConfig`, `_progressButton`, `_finishPaintCount`.

#include <memory>

#include "coloring/musiccoloring/MusicColoringConfigs.h"
#include "coloring/painter/PaintController.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::Minigames::MusicColoring {

class UI_PaintController;
class FinishController;

class PaintControllerMusic : public Coloring::PaintController {
public:
    UI_PaintController* _uiPaintController = nullptr;
    std::shared_ptr<MusicColoringAudioConfig> _audioConfig;
    UI::Buttons::ProgressButton* _progressButton = nullptr;
    int32_t _finishPaintCount = 10;

    void Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) override;
    void Load(std::string folder) override;
    void EndPaint(Coloring::ToolOptions& tool, Engine::Vector2 paintPoint,
                  Engine::Vector2 worldPoint) override;

    void PaintBegin();
    void ColorChange(int colorIndex);
    // Starts the instrument and returns at once; the sound is not awaited.
    Tavo::Core::Asyncs::Promise<> PlayInstrumentAsync();

    // The running level as a music level (none before Initialize).
    std::shared_ptr<MusicColoringLevelConfig> Level() const;
    FinishController* GetFinishController() const { return _finishController; }
    int PaintCount() const { return _paintCount; }
    int LastPlayColorIndex() const { return _lastPlayColorIndex; }
    int MusicIndex() const { return _musicIndex; }

    void OnDestroy() override;

private:
    void CheckInstruments();

    FinishController* _finishController = nullptr;
    int32_t _paintCount = 0;
    int32_t _lastPlayColorIndex = -1;
    int32_t _musicIndex = 0;
    std::shared_ptr<MusicColoringLevelConfig> _musicLevel;
    Engine::Ref<UI::Buttons::ProgressButton> _subscribedButton;
    Engine::EventConnection _finishClick, _paintBegin, _colorChange;
};

}  // namespace Pigmo::Minigames::MusicColoring
