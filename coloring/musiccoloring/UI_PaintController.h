#pragma once
// Music coloring's panel: one color button per color of the brush's collection, arranged on both
// sides of the picture (buttons from `_rightIndex` on stand on the right, at the mirrored
// positions), and a trash button that clears on a second tap within `_clearConfirmTimeout`
// seconds. The chosen color's button slides to a position apart from the others; every color tap
// plays the selection sound and tells the tutorial. There is no tool choice and no undo.
// Designer fields are the public `_` members; scene references are non-owning.

#include <memory>
#include <vector>

#include "coloring/musiccoloring/MusicColoringConfigs.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "shell/tutorials/MinigameTutorialController.h"

namespace Pigmo::Minigames::MusicColoring {

class MusicColoringScenario;
class PaintControllerMusic;

class UI_PaintController : public Engine::Component {
public:
    MusicColoringScenario* _coloringScenario = nullptr;
    PaintControllerMusic* _paintController = nullptr;
    std::shared_ptr<MusicColoringAudioConfig> _audioConfig;
    std::vector<Engine::UI::Button*> _colorButtons;
    Engine::UI::Button* _trashButton = nullptr;
    int32_t _rightIndex = 6;
    float _inactiveToolX = 160;
    float _activeToolX = 80;
    float _clearConfirmTimeout = 3;

    static constexpr float kSlideSeconds = 0.25f;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(Tutorials::Minigames::MinigameTutorialController* tutorialController);

    void ColorButtonClick(int index);
    void TrashButtonClick();
    // The image of `parent`'s child `name`; none when there is no such child or it has no image.
    static Engine::UI::Image* FindSubImage(Engine::Component* parent, const char* name);
    // The child "Tutorial" of the first color button, which the tutorial points at.
    Engine::UI::RectTransform* GetTutorialColor() const;

    // The horizontal position of button i, chosen or not.
    float ButtonX(int index, bool chosen) const;
    bool ConfirmingClear() const { return _confirmClear; }

    void Update() override;

private:
    void Play(const Controllers::Audio::AudioConfigPtr& sound);
    void ShowTrashFace(bool confirm);

    Engine::Ref<Tutorials::Minigames::MinigameTutorialController> _minigameTutorialController;
    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    Engine::GameObject* _trashcanIconImage = nullptr;
    Engine::GameObject* _trashcanConfirmIconImage = nullptr;
    bool _confirmClear = false;
    float _confirmTimer = 0;
};

}  // namespace Pigmo::Minigames::MusicColoring
