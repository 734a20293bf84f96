#pragma once
// The first-play tutorial of the applique variants, five steps of the coloring phase: the
// coloring begins (0), a color or pattern is picked (1, the hand taps the seventh color), a
// stroke is painted (2: the hand draws the level's paint path; in the shape variant it taps at
// random over the picture), sticker tab 2 is open (3) and a sticker is placed (4, the hand drags
// one onto the picture). Each step dims the screen around its place and waits; completions out of
// order are dropped. The two classes differ only in the paint hint.
// Designer fields are the public `_` members; scene references are non-owning.

#include "applique/variants/VariantScenarios.h"
#include "components/tutorial/FocusTarget.h"
#include "components/tutorial/TutorialFocusController.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Minigames::AppliqueColoring {

class AppliqueColoringVariantTutorial : public Tutorials::Minigames::MinigameTutorialBase {
public:
    inline static const Engine::Vector3 kPosition2{18, 12, 0};
    static constexpr float kDrawingFocus = 14;
    inline static const Engine::Vector2 kTabFocus{4.5f, 2.5f};
    static constexpr float kStickerRadius = 2.5f;
    static constexpr int kTab = 2;

    Components::TutorialFocusController* _tutorialFocusController = nullptr;
    Components::HelpHandController* _helpHandController = nullptr;
    AppliqueColoringVariantScenario* _appliqueColoringScenario = nullptr;
    PaintControllerApplique* _paintController = nullptr;
    ColorPalletteController* _colorPalletteController = nullptr;
    Engine::Transform* _drawingTransform = nullptr;
    Engine::UI::RectTransform* _tabButton = nullptr;
    Components::FocusTarget* _dragFocusTarget = nullptr;
    PalettePanelsController* _palettePanelsController = nullptr;
    Components::FocusTarget* _removeFocusTarget = nullptr;

    void Initialize() override {}
    void StartTutorial() override;
    void UpdateTutorialState() override {}
    void SetTutorialArgs(Tutorials::Minigames::ITutorialArgs*) override {}
    void Brush_PaintEnd() { CompleteTutorialStep(2); }
    void PaletteTabChanged(int tabidx) {
        if (tabidx == kTab) CompleteTutorialStep(3);
    }

    void OnDestroy() override;

protected:
    virtual void StartPaintHint();
    virtual void StopPaintHint();

private:
    Tavo::Core::Asyncs::Promise<> Tutorial();

    Tavo::Core::Asyncs::Promise<> _routine;
    std::vector<std::shared_ptr<void>> _subscriptions;
};

class AppliqueColoringNumberTutorial : public AppliqueColoringVariantTutorial {};

class AppliqueColoringShapeTutorial : public AppliqueColoringVariantTutorial {
protected:
    void StartPaintHint() override;
    void StopPaintHint() override;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
