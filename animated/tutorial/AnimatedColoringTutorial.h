#pragma once
// The first-play tutorial of animated coloring, three steps with the hint hand and the focus
// frame: choose a swatch (the fifth of the panel shown), paint a stroke on the character, press
// the forward arrow. Steps are completed through CompleteTutorialStep (the panel and the scenario,
// via the tutorial controller, and this tutorial's stroke handler); anything out of order is
// ignored. Without a fifth swatch the first step is still awaited, without hand or frame.
// Designer fields are the public `_` members; scene references are non-owning.

#include "animated/paint/PaintControllerAnimated.h"
#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/ui/RectTransform.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Minigames::AnimatedColoring {

class AnimatedColoringScenario;
class UI_PaintController;

class AnimatedColoringTutorial : public Tutorials::Minigames::MinigameTutorialBase {
public:
    static constexpr float kFocusWidth = 20, kFocusHeight = 14;
    static constexpr float kRandomTapWidth = 18, kRandomTapHeight = 12;
    static constexpr float kArrowFocusWidth = 4, kArrowFocusHeight = 2.5f;

    Components::TutorialFocusController* _tutorialFocusController = nullptr;
    Components::HelpHandController* _helpHandController = nullptr;
    AnimatedColoringScenario* _animatedColoringScenario = nullptr;
    PaintControllerAnimated* _paintController = nullptr;
    UI_PaintController* _uiPaintController = nullptr;
    Engine::Transform* _drawingTransform = nullptr;
    Engine::UI::RectTransform* _forwardButton = nullptr;

    void Initialize() override {}
    void StartTutorial() override;
    void UpdateTutorialState() override {}
    void SetTutorialArgs(Tutorials::Minigames::ITutorialArgs*) override {}

    void Fill_PaintEnd() { CompleteTutorialStep(1); }
    void Brush_PaintEnd() { CompleteTutorialStep(3); }

    void OnDestroy() override;

private:
    Tavo::Core::Asyncs::Promise<> Tutorial();

    Tavo::Core::Asyncs::Promise<> _routine;
    Engine::Ref<PaintControllerAnimated> _subscribedPainter;
    Engine::EventConnection _paintEnd;
};

}  // namespace Pigmo::Minigames::AnimatedColoring
