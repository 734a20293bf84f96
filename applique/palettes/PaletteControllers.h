#pragma once
// The palettes beside the picture in the coloring phase, one shown at a time, each sliding out
// from under the tab bar:
// - PaletteController: a sticker palette (its DecorDragCloneControllers, in hierarchy order; the
//   last one gets its index as ID, every other -1). Its x is its transform's local x.
// - ColorPalletteController: the color and pattern buttons, built at Initialize from the paint
//   controller's first tool (colors first, then patterns; the selection index runs over both).
//   A pick sets that tool's color or pattern. Its x is its rectangle's anchored x.
// - PalettePanelsController: the set, entry k for tab k (entry 0 the color palette); it swaps
//   palettes with one half-second slide and ignores swaps meanwhile.
// Designer fields are the public `_` members.

#include <memory>
#include <vector>

#include "applique/configs/AppliqueColoringConfigs.h"
#include "applique/stickers/DecorControllers.h"
#include "components/objects/BaseObject.h"
#include "engine/core/Event.h"
#include "core/collections/ListExtension.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Pigmo::Minigames::AppliqueColoring {

class PaintControllerApplique;

class PaletteController : public Components::BaseObject {
public:
    float _tabButtonXClosed = 13;
    float _tabButtonXOpen = 0;

    static constexpr float kSlideSeconds = 0.5f;

    void Initialize(std::span<const std::any> args) override;
    virtual void SetVisible(bool v);
    virtual Engine::TweenPtr Show();
    virtual Engine::TweenPtr Hide();
    // A sticker other than the last, at random; the palette's own position without one.
    Engine::Vector3 GetTutorialPosition();

    const std::vector<Engine::Ref<DecorDragCloneController>>& Controllers() const { return _controllers; }
    void OnDestroy() override;

protected:
    Engine::TweenPtr _slide;
    std::vector<Engine::Ref<DecorDragCloneController>> _controllers;
};

class ColorPalletteController : public PaletteController {
public:
    std::shared_ptr<AppliqueColoringAudioConfig> _audioConfig;
    Engine::Template _colorButtonTemplate;
    Engine::Template _patternButtonTemplate;
    Engine::Transform* _buttonRoot = nullptr;
    PaintControllerApplique* _paintController = nullptr;

    static constexpr int kTutorialColorButton = 6;

    Engine::Event<> onSelectionChanged;

    void Inject(Engine::DiContainer& container) override;
    void Initialize(std::span<const std::any> args) override;
    void SetVisible(bool v) override;
    Engine::TweenPtr Show() override;
    Engine::TweenPtr Hide() override;
    void UpdateSelectors();
    int GetContIndex();
    void PatternColorButtonClick(int contIndex);
    // The seventh color button's rectangle (the tutorial's first target); none with fewer colors.
    Engine::UI::RectTransform* GetTutorialColorButton() const;

    const std::vector<Engine::Ref<Engine::UI::Button>>& ColorButtons() const { return _colorButtons; }
    const std::vector<Engine::Ref<Engine::UI::Button>>& PatternButtons() const { return _patternButtons; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Selectors() const { return _selectors; }

private:
    int ColorCount();

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    std::vector<Engine::Ref<Engine::UI::Button>> _colorButtons;
    std::vector<Engine::Ref<Engine::GameObject>> _selectors;
    std::vector<Engine::Ref<Engine::UI::Button>> _patternButtons;
    Engine::Ref<Engine::UI::RectTransform> _rectTransform;
};

class PalettePanelsController : public Engine::Component {
public:
    std::vector<Engine::Ref<PaletteController>> _paletteControllers;

    Engine::Event<int> onTabChanged;

    void Initialize();
    void Show();
    void Hide();
    void ChangePalette(int index);
    Engine::Vector3 GetTutorialPosition(int index);
    int PaletteIndex() const { return _paletteIndex; }
    void SetPaletteIndex(int index) { ChangePalette(index); }
    bool Swapping() const { return _animation; }

    void OnDestroy() override;

private:
    PaletteController* At(int index) const;

    bool _animation = false;
    int _paletteIndex = 0;
    Engine::TweenPtr _swap;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
