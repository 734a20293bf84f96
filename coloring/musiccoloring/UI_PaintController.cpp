/*
 * Connects the color and trash buttons to the painter. Initialize colors and places the buttons
 * from the painter's tool and palette, so the painter needs its tools ready by then. A color tap
 * slides the old and new buttons, sets the painter's color, plays a sound and reports tutorial
 * step 0. The trash button works through _confirmClear, which the first tap sets and either a
 * second tap or the timeout in Update resets.
 */
#include "coloring/musiccoloring/UI_PaintController.h"

#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "engine/app/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::MusicColoring {

using namespace Engine;

void UI_PaintController::Inject(DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

Engine::UI::Image* UI_PaintController::FindSubImage(Component* parent, const char* name) {
    Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Engine::UI::Image>() : nullptr;
}

// Mirrors the position for the right-hand column. With the defaults, button 2 stands at 160 and
// moves to 80 when chosen, while button 7 stands at -160 and moves to -80.
float UI_PaintController::ButtonX(int index, bool chosen) const {
    const float x = chosen ? _activeToolX : _inactiveToolX;
    return index >= _rightIndex ? -x : x;
}

void UI_PaintController::Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController) {
    _minigameTutorialController = tutorialController;
    if (_trashButton) {
        Transform* normal = _trashButton->transform()->Find("Root/Back/ImageTrashCan");
        Transform* confirm = _trashButton->transform()->Find("Root/Back/ImageTrashCanConfirm");
        _trashcanIconImage = normal ? normal->gameObject() : nullptr;
        _trashcanConfirmIconImage = confirm ? confirm->gameObject() : nullptr;
        ShowTrashFace(false);
    }
    Coloring::ToolOptions* tool = _paintController ? _paintController->CurrentTool() : nullptr;
    std::shared_ptr<Coloring::ColorCollection> colors;
    if (_paintController && !_paintController->ToolOptionsList().empty())
        colors = _paintController->ToolOptionsList()[0].colorCollection;
    // Without a current tool, -1 matches no button, so they all start in the unchosen position.
    const int current = tool ? tool->_colorIndex : -1;
    for (size_t i = 0; i < _colorButtons.size(); ++i) {
        Engine::UI::Button* b = _colorButtons[i];
        if (!b) continue;
        const int index = int(i);
        // The index is captured by value because the handler runs long after the loop has ended.
        // Each call of Initialize adds new listeners, so a second call would make one tap act
        // twice.
        b->onClick.AddListener([this, index] { ColorButtonClick(index); });
        // A button beyond the end of the palette, or without a "Color" image, keeps the look it
        // was given in the scene but can still be tapped.
        if (Engine::UI::Image* image = FindSubImage(b, "Color");
            image && colors && i < colors->Colors().size())
            image->set_color(colors->Colors()[i]);
        if (auto* rt = b->GetComponent<Engine::UI::RectTransform>()) {
            Vector2 p = rt->anchoredPosition();
            p.x = ButtonX(index, index == current);
            rt->set_anchoredPosition(p);
        }
    }
    if (_trashButton) _trashButton->onClick.AddListener([this] { TrashButtonClick(); });
}

void UI_PaintController::ColorButtonClick(int index) {
    Coloring::ToolOptions* tool = _paintController ? _paintController->CurrentTool() : nullptr;
    // Tapping the color already in use skips the slide and the painter, but still plays the sound
    // and completes the tutorial step.
    if (tool && index != tool->_colorIndex) {
        auto slide = [&](int button, bool chosen) {
            // The painter's color index need not have a button: -1, an index past the list or an
            // empty slot is skipped.
            if (button < 0 || size_t(button) >= _colorButtons.size() || !_colorButtons[size_t(button)])
                return;
            if (auto* rt = _colorButtons[size_t(button)]->GetComponent<Engine::UI::RectTransform>())
                Tweens::AnchorPosX(rt, ButtonX(button, chosen), kSlideSeconds);
        };
        // The old button must be slid back before SetColorIndex, while the tool still holds the
        // previous index.
        slide(tool->_colorIndex, false);
        slide(index, true);
        _paintController->SetColorIndex(index);
    }
    if (_audioConfig) Play(_audioConfig->SelectColorSound());
    if (auto* tutorial = _minigameTutorialController.get()) tutorial->CompleteTutorialStep(0);
}

void UI_PaintController::ShowTrashFace(bool confirm) {
    if (_trashcanIconImage) _trashcanIconImage->SetActive(!confirm);
    if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(confirm);
}

void UI_PaintController::TrashButtonClick() {
    // The first tap just arms the button and restarts the timer; the painting is untouched until
    // the second tap.
    if (!_confirmClear) {
        _confirmClear = true;
        _confirmTimer = 0;
        ShowTrashFace(true);
        if (_audioConfig) Play(_audioConfig->TrashCanSound());
        return;
    }
    _confirmClear = false;
    if (_paintController) _paintController->Clear(false);
    ShowTrashFace(false);
    if (_audioConfig) Play(_audioConfig->TrashCanConfirmSound());
}

void UI_PaintController::Update() {
    if (!_confirmClear) return;
    _confirmTimer += Time::deltaTime();
    // Disarms without clearing. With the default 3 seconds, taps at 0 and 2 seconds clear the
    // picture, while a second tap at 4 seconds only arms the button again.
    if (_confirmTimer >= _clearConfirmTimeout) {
        _confirmClear = false;
        ShowTrashFace(false);
    }
}

// May return null, in which case the tutorial leaves out the hand and the frame for its first
// step.
Engine::UI::RectTransform* UI_PaintController::GetTutorialColor() const {
    if (_colorButtons.empty() || !_colorButtons[0]) return nullptr;
    Transform* t = _colorButtons[0]->transform()->Find("Tutorial");
    return t ? t->gameObject()->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void UI_PaintController::Play(const Controllers::Audio::AudioConfigPtr& sound) {
    if (auto* audio = _audioController.get(); audio && sound) audio->Play(sound);
}

}  // namespace Pigmo::Minigames::MusicColoring
