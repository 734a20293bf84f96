/*
 * Turns the painter's events into instrument sounds and finish-button progress. Initialize
 * subscribes to stroke starts and color changes; PaintBegin and ColorChange then decide, by the
 * level's mode, which of the two calls PlayInstrumentAsync. They share _lastPlayColorIndex, which
 * holds the color already sounded or -1 after a change. EndPaint counts strokes for the button,
 * whose click ends the run, and Load places the finish object under the painter.
 */
#include "coloring/musiccoloring/PaintControllerMusic.h"

#include "coloring/musiccoloring/FinishController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::MusicColoring {

namespace Asyncs = Tavo::Core::Asyncs;

void PaintControllerMusic::Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) {
    // The cast must come before the base call, which takes the pointer by move. A level of another
    // type leaves _musicLevel null, and the methods here then treat it as having no sounds.
    _musicLevel = std::dynamic_pointer_cast<MusicColoringLevelConfig>(level);
    PaintController::Initialize(std::move(level));
    if (_progressButton) {
        _subscribedButton = _progressButton;
        _finishClick = _progressButton->onClick.AddListener([this] { FinishRun(); });
    }
    _paintBegin = OnPaintBegin.Subscribe([this] { PaintBegin(); });
    _colorChange = OnColorChange.Subscribe([this](int index) { ColorChange(index); });
    CheckInstruments();
}

std::shared_ptr<MusicColoringLevelConfig> PaintControllerMusic::Level() const { return _musicLevel; }

// Said once, when the level opens: the lookups themselves stay silent.
void PaintControllerMusic::CheckInstruments() {
    if (!_musicLevel) return;
    const auto& sounds = _musicLevel->InstrumentSounds();
    const int count = sounds ? sounds->Length() : 0;
    const std::string level = !_musicLevel->name().empty()      ? _musicLevel->name()
                              : !_musicLevel->address().empty() ? _musicLevel->address()
                                                                : AssetName();
    // In this mode the list wraps, so one sound is enough for any palette and just an empty list
    // is worth a warning.
    if (_musicLevel->Alternative()) {
        if (count == 0)
            Engine::Log::Warning("[PaintControllerMusic] level '" + level +
                                     "' has no instrument sounds; color changes play nothing",
                                 this);
        return;
    }
    const Coloring::ToolOptions* tool = _toolOptions.empty() ? nullptr : &_toolOptions[0];
    const int colors = tool && tool->colorCollection ? int(tool->colorCollection->Colors().size()) : 0;
    // Sounds are matched to colors by index: with 5 sounds and 8 colors, indices 5 to 7 stay
    // silent and the warning is logged.
    if (count < colors)
        Engine::Log::Warning("[PaintControllerMusic] level '" + level + "' has " + std::to_string(count) +
                                 " instrument sounds for " + std::to_string(colors) +
                                 " colors; colors without one play nothing",
                             this);
}

void PaintControllerMusic::Load(std::string folder) {
    LoadInner(folder);
    LoadOuter(folder);
    // Cleared first, so that a level without a finish template, or a failed instantiation, leaves
    // no controller from an earlier load.
    _finishController = nullptr;
    const auto& finish = _musicLevel ? _musicLevel->FinishTemplate() : nullptr;
    if (!finish) return;
    Engine::GameObject* made = finish->Instantiate(transform());
    if (!made) return;
    made->transform()->set_localPosition({0, 0, 0});
    made->transform()->set_localRotation(Engine::Quaternion::identity());
    _finishController = made->GetComponent<FinishController>();
    if (_finishController)
        _finishController->Initialize(this);
    else
        Engine::Log::Error(
            "[PaintControllerMusic] the finish template '" + finish->address() + "' has no FinishController",
            this);
}

void PaintControllerMusic::PaintBegin() {
    const int color = ColorIndex();
    // A repeated color returns before the sound is restarted; ColorChange resets the stored index,
    // which lets the next stroke through.
    if (_lastPlayColorIndex == color) return;
    // The routine never waits: it has ended when it returns.
    if (!(_musicLevel && _musicLevel->Alternative())) static_cast<void>(PlayInstrumentAsync());
    _lastPlayColorIndex = color;
}

void PaintControllerMusic::ColorChange(int) {
    if (_musicLevel && _musicLevel->Alternative()) static_cast<void>(PlayInstrumentAsync());
    // No color has index -1, so the next stroke counts as the first of its color, even when the
    // child returns to the one that sounded last.
    _lastPlayColorIndex = -1;
}

Asyncs::Promise<> PaintControllerMusic::PlayInstrumentAsync() {
    auto* audio = _audioController.get();
    if (!audio) co_return;
    // Stopping comes before the lookup, so choosing a color without a sound still silences the
    // previous instrument.
    audio->StopAsync();
    const auto& sounds = _musicLevel ? _musicLevel->InstrumentSounds() : nullptr;
    const int count = sounds ? sounds->Length() : 0;
    Controllers::Audio::AudioConfigPtr sound;
    if (_musicLevel && _musicLevel->Alternative()) {
        if (count == 0) co_return;
        // Brings a position left beyond a shorter list back to the start before it is used as an
        // index. With 3 sounds, successive calls play 0, 1, 2 and then 0 again.
        if (_musicIndex >= count) _musicIndex = 0;
        sound = (*sounds)[_musicIndex];
        _musicIndex = (_musicIndex + 1) % count;
    } else if (sounds) {
        sound = (*sounds)[ColorIndex()];  // none for a color beyond the list
    }
    if (sound) audio->PlayAsync(sound);
}

void PaintControllerMusic::EndPaint(Coloring::ToolOptions& tool, Engine::Vector2 paintPoint,
                                    Engine::Vector2 worldPoint) {
    ++_paintCount;
    if (_progressButton) {
        // With the default target of 10, the fourth stroke shows 0.4 and the tenth shows 1.0 and
        // enables the button. A target of zero shows full progress instead of dividing by zero.
        _progressButton->SetProgress(_finishPaintCount != 0 ? float(_paintCount) / float(_finishPaintCount)
                                                            : 1.0f);
        if (_paintCount == _finishPaintCount) _progressButton->EnableButton();
    }
    PaintController::EndPaint(tool, paintPoint, worldPoint);
}

void PaintControllerMusic::OnDestroy() {
    if (auto* audio = _audioController.get()) audio->StopAsync();
    // Uses the button remembered at subscription, so a later change of _progressButton cannot send
    // the removal to the wrong one.
    if (auto* button = _subscribedButton.get()) button->onClick.RemoveListener(_finishClick);
    PaintController::OnDestroy();
}

}  // namespace Pigmo::Minigames::MusicColoring
