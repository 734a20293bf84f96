#pragma once
// Coloring by numbers' color panel: one button per palette color showing the color and its
// number (the selected one slides out and shows its number in `_textSelectedColor`), buttons of
// finished colors hidden, and a trash button that starts the picture over on a second tap within
// `_clearConfirmTimeout` seconds. It tells the tutorial when a color is chosen.
// The button template has a button on its root, "Group" (the part that slides), "Group/Color"
// (tinted with the color) and "Group/Text" (the number).
// Designer fields are the public `_` members; scene references are non-owning.

#include <memory>
#include <vector>

#include "coloring/numbercoloring/NumberColoringConfigs.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::NumberColoring {

class NumberColoringScenario;
class PaintControllerNumber;

class UI_PaintController : public Engine::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr int kTutorialColorIndex = 2;

    NumberColoringScenario* _coloringScenario = nullptr;
    PaintControllerNumber* _paintController = nullptr;
    std::shared_ptr<NumberColoringAudioConfig> _audioConfig;
    Engine::Template _colorButtonTemplate;
    Engine::Transform* _buttonRoot = nullptr;
    Engine::Color _textSelectedColor{1, 1, 1, 1};
    Engine::Color _textUnSelectedColor{0.2f, 0.2f, 0.25f, 1};
    float _selectedPosX = -50;
    Engine::UI::Button* _trashButton = nullptr;
    float _clearConfirmTimeout = 3;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController);
    void ColorButtonClick(int colorIndex);
    void FinishColor(int index);
    void ResetGame();
    void TrashButtonClick();
    // The third color's button, or the last one when there are fewer; null without buttons.
    Engine::UI::RectTransform* GetTutorialColor() const;
    template <class T>
    static T* FindComponentWithName(Engine::Transform* parent, const char* name) {
        Engine::Transform* t = parent ? parent->Find(name) : nullptr;
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    const std::vector<Engine::UI::Button*>& Buttons() const { return _buttonList; }
    const std::vector<Engine::UI::Text*>& Texts() const { return _textList; }
    const std::vector<Engine::UI::RectTransform*>& Groups() const { return _selectedList; }
    bool ConfirmingClear() const { return _confirmClear; }

    void Update() override;

private:
    void Play(const Controllers::Audio::AudioConfigPtr& sound);
    void ShowTrashIcons(bool confirm);

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> _minigameTutorialController;
    std::vector<Engine::UI::RectTransform*> _selectedList;
    std::vector<Engine::UI::Button*> _buttonList;
    std::vector<Engine::UI::Text*> _textList;
    Engine::GameObject* _trashcanIconImage = nullptr;
    Engine::GameObject* _trashcanConfirmIconImage = nullptr;
    bool _confirmClear = false;
    float _confirmTimer = 0;
};

}  // namespace Pigmo::Minigames::NumberColoring
