/*
 * Builds the row of color buttons from the painter's palette and turns taps on them, and on the
 * trash button, into calls on the painter. Initialize reads the palette, the selected color and
 * the finished colors, so the painter must have these ready first. It fills three parallel lists
 * indexed by palette color, with null where the template lacks a piece, so later code can go from
 * a color index straight to its widgets. Clearing takes two taps: the first arms it, and Update
 * disarms it when the second is too late.
 */
#include "coloring/numbercoloring/UI_PaintController.h"

#include <algorithm>

#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "engine/app/App.h"
#include "engine/app/Time.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Pigmo::Minigames::NumberColoring {

using namespace Engine;

void UI_PaintController::Inject(DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void UI_PaintController::Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController) {
    _minigameTutorialController = tutorialController;
    std::shared_ptr<Coloring::ColorCollection> palette;
    // Without a painter or tools the palette stays null, the count below is 0 and no button is
    // made, while the trash button still works.
    if (_paintController && !_paintController->ToolOptionsList().empty())
        palette = _paintController->ToolOptionsList()[PaintControllerNumber::kPaintTool].colorCollection;
    if (_trashButton) {
        Transform* normal = _trashButton->transform()->Find("Root/Back/ImageTrashCan");
        Transform* confirm = _trashButton->transform()->Find("Root/Back/ImageTrashCanConfirm");
        _trashcanIconImage = normal ? normal->gameObject() : nullptr;
        _trashcanConfirmIconImage = confirm ? confirm->gameObject() : nullptr;
        ShowTrashIcons(false);
        _trashButton->onClick.AddListener([this] { TrashButtonClick(); });
    }
    const int selected = _paintController ? _paintController->SelectedColorIndex() : 0;
    NumbersController* numbers = _paintController ? _paintController->GetNumbersController() : nullptr;
    const size_t count = palette ? palette->Colors().size() : 0;
    for (size_t i = 0; i < count && _colorButtonTemplate && _buttonRoot; ++i) {
        GameObject* made = App::Current().Instantiate(_colorButtonTemplate, _buttonRoot);
        if (!made) break;
        made->SetActive(true);
        // The click handler captures this copy by value; the loop variable will have moved on by
        // the time of a tap.
        const int index = int(i);
        made->set_name("Color" + std::to_string(index + 1));
        auto* button = made->GetComponent<Engine::UI::Button>();
        if (button) button->onClick.AddListener([this, index] { ColorButtonClick(index); });
        // Pushed even when null: skipping an entry would shift each later color's index.
        _buttonList.push_back(button);
        auto* group = FindComponentWithName<Engine::UI::RectTransform>(made->transform(), "Group");
        if (group) {
            Vector2 p = group->anchoredPosition();
            p.x = index == selected ? _selectedPosX : 0;
            group->set_anchoredPosition(p);
        }
        _selectedList.push_back(group);
        if (auto* color = FindComponentWithName<Engine::UI::Image>(made->transform(), "Group/Color"))
            color->set_color(palette->Colors()[i]);
        auto* text = FindComponentWithName<Engine::UI::Text>(made->transform(), "Group/Text");
        if (text) {
            text->set_text(std::to_string(index + 1));
            text->set_color(index == selected ? _textSelectedColor : _textUnSelectedColor);
        }
        _textList.push_back(text);
        // A finished color's button is hidden rather than left out, which keeps the indices
        // aligned and lets ResetGame show it again.
        made->SetActive(!(numbers && numbers->CheckColorFinished(index)));
    }
    Engine::UI::Canvas::ForceUpdateCanvases();
}

void UI_PaintController::ColorButtonClick(int colorIndex) {
    if (!_paintController) return;
    // Read before SetColorIndex, which changes the selection; the old button has to slide back.
    const int old = _paintController->SelectedColorIndex();
    if (colorIndex != old) {
        auto slide = [&](int i, Color textColor, float x) {
            if (i < 0) return;
            if (size_t(i) < _textList.size() && _textList[size_t(i)]) _textList[size_t(i)]->set_color(textColor);
            if (size_t(i) < _selectedList.size() && _selectedList[size_t(i)]) {
                // A slide lasts half a second, so a quick second tap can find one still running;
                // two tweens would pull the same group to different places.
                Tweens::KillTarget(_selectedList[size_t(i)]);
                Tweens::AnchorPosX(_selectedList[size_t(i)], x, kSlideSeconds);
            }
        };
        slide(old, _textUnSelectedColor, 0);
        slide(colorIndex, _textSelectedColor, _selectedPosX);
        _paintController->SetColorIndex(colorIndex);
    }
    // Tapping the color already selected skips the slide but still plays the sound and completes
    // the tutorial step.
    if (_audioConfig) Play(_audioConfig->SelectColorSound());
    if (auto* tutorial = _minigameTutorialController.get()) tutorial->CompleteTutorialStep(0);
}

void UI_PaintController::FinishColor(int index) {
    if (index >= 0 && size_t(index) < _buttonList.size() && _buttonList[size_t(index)])
        _buttonList[size_t(index)]->gameObject()->SetActive(false);
}

// Only brings hidden buttons back; the selection and the slid-out group stay as they are.
void UI_PaintController::ResetGame() {
    for (auto* b : _buttonList)
        if (b) b->gameObject()->SetActive(true);
    Engine::UI::Canvas::ForceUpdateCanvases();
}

void UI_PaintController::ShowTrashIcons(bool confirm) {
    if (_trashcanIconImage) _trashcanIconImage->SetActive(!confirm);
    if (_trashcanConfirmIconImage) _trashcanConfirmIconImage->SetActive(confirm);
}

// With a timeout of 3, a second tap 2 seconds after the first clears the picture, while one after
// 4 seconds finds the request expired and arms it again.
void UI_PaintController::TrashButtonClick() {
    if (!_confirmClear) {
        _confirmTimer = 0;
        _confirmClear = true;
        ShowTrashIcons(true);
        if (_audioConfig) Play(_audioConfig->TrashCanSound());
        return;
    }
    _confirmClear = false;
    ResetGame();
    if (_paintController) _paintController->ResetGame();
    ShowTrashIcons(false);
    if (_audioConfig) Play(_audioConfig->TrashCanConfirmSound());
}

void UI_PaintController::Update() {
    if (!_confirmClear) return;
    _confirmTimer += Time::deltaTime();
    if (_confirmTimer >= _clearConfirmTimeout) {
        _confirmClear = false;
        ShowTrashIcons(false);
    }
}

Engine::UI::RectTransform* UI_PaintController::GetTutorialColor() const {
    if (_buttonList.empty()) return nullptr;
    // With five buttons this picks index 2, with two it picks index 1. The empty check above must
    // come first, since size() - 1 would wrap around on an empty list.
    Engine::UI::Button* b = _buttonList[std::min(_buttonList.size() - 1, size_t(kTutorialColorIndex))];
    return b ? b->GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void UI_PaintController::Play(const Controllers::Audio::AudioConfigPtr& sound) {
    if (auto* audio = _audioController.get(); audio && sound) audio->Play(sound);
}

}  // namespace Pigmo::Minigames::NumberColoring
